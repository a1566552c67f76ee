// glTF binaries into meshes: what a good file gives (hierarchy, colours, picture, morph targets) and how
// each kind of malformed file is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::render_test {
namespace {

// A small glTF binary written here: a root node moved up by 1 with a child scaled ×2 drawing a triangle
// (red), and a second triangle (green, textured with a 2×1 picture when asked) straight under the root.
// Each triangle has two morph targets. Tests break one thing in it at a time.
struct GlbFile {
  // Tests edit this document after the constructor has filled it and before Bytes writes it out,
  // so a broken count or offset reaches the file as it stands.
  Json doc;
  // The payload of the binary chunk. Values are copied in host byte order, which must be
  // little-endian to agree with glTF.
  std::vector<uint8_t> bin;

  // Returns the number of the new buffer view, which Accessor takes, not a byte offset. Four-byte
  // values leave bin at a multiple of 4 for the next section.
  size_t Add(const std::vector<float>& values) {
    const size_t at = bin.size();
    bin.resize(at + values.size() * 4);
    std::memcpy(bin.data() + at, values.data(), values.size() * 4);
    return AddView(at, values.size() * 4);
  }
  size_t AddIndices(const std::vector<uint16_t>& values) {
    const size_t at = bin.size();
    // Three indices take 6 bytes, so bin grows by 8: the 2 zero bytes keep the floats that follow
    // on a 4-byte boundary. The view still covers only the 6.
    bin.resize(at + values.size() * 2 + (values.size() % 2) * 2);
    std::memcpy(bin.data() + at, values.data(), values.size() * 2);
    return AddView(at, values.size() * 2);
  }
  size_t AddView(size_t offset, size_t length) {
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}});
    return doc["bufferViews"].size() - 1;
  }
  // Returns the accessor's index, by which primitives and targets refer to it. The component type
  // must match the bytes in the view: the default goes with the floats of Add, 5123 with the
  // uint16_t values of AddIndices.
  size_t Accessor(size_t view, int count, const char* type, int component = 5126) {
    doc["accessors"].push_back(
        {{"bufferView", view}, {"componentType", component}, {"count", count}, {"type", type}});
    return doc["accessors"].size() - 1;
  }
  // Each call adds five views and five accessors in step: positions, uv, indices, lift, slide. Red
  // is built first and owns numbers 0 to 4, green 5 to 9. The malformed cases below pick what to
  // break by these numbers, so reordering the calls would make them break something else.
  Json Triangle(float y) {
    const size_t pos = Accessor(Add({0, y, 0, 1, y, 0, 0, y, 1}), 3, "VEC3");
    doc["accessors"][pos]["min"] = {0, y, 0};
    doc["accessors"][pos]["max"] = {1, y, 1};
    const size_t uv = Accessor(Add({0, 0, 1, 0, 0, 1}), 3, "VEC2");
    // The order 0, 2, 1 makes the triangle face up: (0,0,1) × (1,0,0) = (0,1,0). With 0, 1, 2 it
    // would face down.
    const size_t idx = Accessor(AddIndices({0, 2, 1}), 3, "SCALAR", 5123);
    // Targets hold offsets from the base positions, one per vertex: 1 up in y here, 2 along x in
    // the next.
    const size_t lift = Accessor(Add({0, 1, 0, 0, 1, 0, 0, 1, 0}), 3, "VEC3");
    const size_t slide = Accessor(Add({2, 0, 0, 2, 0, 0, 2, 0, 0}), 3, "VEC3");
    return {{"attributes", {{"POSITION", pos}, {"TEXCOORD_0", uv}}},
            {"indices", idx},
            {"targets", Json::array({{{"POSITION", lift}}, {{"POSITION", slide}}})}};
  }

  explicit GlbFile(bool textured = false) {
    doc["asset"] = {{"version", "2.0"}};
    doc["buffers"] = Json::array();
    doc["bufferViews"] = Json::array();
    doc["accessors"] = Json::array();
    Json red = Triangle(0), green = Triangle(-1);
    red["material"] = 0;
    green["material"] = 1;
    doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}},
                        {{"pbrMetallicRoughness", {{"baseColorFactor", {0, 1, 0, 1}}}}}};
    if (textured) {
      // Both materials draw the same picture: a model has one.
      const std::filesystem::path png = std::filesystem::temp_directory_path() / "tiptoe-model-test.png";
      std::string error;
      // A constructor cannot use the ASSERT macros, which return from the function, so a failed
      // write is only recorded here.
      EXPECT_TRUE(WritePng(png.string(), 2, 1, {255, 255, 255, 255, 0, 0, 255, 255}, error)) << error;
      std::ifstream in(png, std::ios::binary);
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
      std::filesystem::remove(png);
      // Two triangles of 140 bytes each put the picture at 280, a multiple of 4. Its own length
      // need not be one; Bytes pads the end.
      const size_t at = bin.size();
      bin.insert(bin.end(), bytes.begin(), bytes.end());
      doc["images"] = {{{"bufferView", AddView(at, bytes.size())}, {"mimeType", "image/png"}}};
      // The outermost braces make the array and the next pair the object in it. With one pair
      // fewer, the JSON library would build a bare object instead of a list of one.
      doc["textures"] = {{{"source", 0}}};
      for (Json& m : doc["materials"])
        m["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
    }
    // Only the red mesh names its targets; the green one has the same number of them but no names.
    doc["meshes"] = {
        {{"name", "Red"}, {"primitives", {red}}, {"extras", {{"targetNames", {"Lift", "Slide"}}}}},
        {{"name", "Green"}, {"primitives", {green}}}};
    // The root draws mesh 1 (green) and the child mesh 0 (red). Green's height of -1 plus the
    // root's 1 gives 0, while red, at height 0, ends at 1.
    doc["nodes"] = {{{"name", "Root"}, {"translation", {0, 1, 0}}, {"children", {1}}, {"mesh", 1}},
                    {{"name", "Child"}, {"scale", {2, 2, 2}}, {"mesh", 0}}};
    doc["scenes"] = {{{"nodes", {0}}}};
    doc["scene"] = 0;
  }

  // The file: its header, the JSON chunk and, unless `with_bin` is false (the document then names its own
  // buffers), the binary chunk.
  std::vector<uint8_t> Bytes(bool with_bin = true) {
    // The padding stays in bin, so a second call finds the size already a multiple of 4 and adds
    // nothing.
    while (bin.size() % 4)
      bin.push_back(0);
    // Set before the dump, so that the length in the JSON counts the padding too.
    if (with_bin) doc["buffers"] = {{{"byteLength", bin.size()}}};
    std::string text = doc.dump();
    // The JSON chunk is padded with spaces, which leave the text valid JSON; zero bytes would not.
    while (text.size() % 4)
      text += ' ';
    std::vector<uint8_t> out;
    // Writes the low byte first whatever the host: 2 comes out as 2, 0, 0, 0.
    auto u32 = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    u32(0x46546C67);
    u32(2);
    // The whole file's length: 12 bytes of header, 8 in front of each chunk, and the padded chunks
    // themselves.
    u32(static_cast<uint32_t>(12 + 8 + text.size() + (with_bin ? 8 + bin.size() : 0)));
    u32(static_cast<uint32_t>(text.size()));
    u32(0x4E4F534A);
    out.insert(out.end(), text.begin(), text.end());
    if (with_bin) {
      u32(static_cast<uint32_t>(bin.size()));
      u32(0x004E4942);
      out.insert(out.end(), bin.begin(), bin.end());
    }
    return out;
  }
};

TEST(ModelTest, AGoodFileGivesOneMeshPlacedByItsNodesWithColoursAndBlendShapes) {
  GlbFile file;
  const std::unique_ptr<Model> model = Model::FromGlb(file.Bytes(), "models/test.glb");
  const Mesh& mesh = *model->mesh();
  ASSERT_EQ(mesh.vertexCount(), 6);
  // This counts indices, three to a triangle, so 6 means two triangles.
  ASSERT_EQ(mesh.triangles.size(), 6u);
  EXPECT_EQ(mesh.Validate(), "");
  // The root's own triangle (green) is only moved up; the child's (red) is also scaled ×2.
  EXPECT_EQ(mesh.vertices[0], Vector3(0, 0, 0));
  EXPECT_EQ(mesh.vertices[1], Vector3(1, 0, 0));
  EXPECT_EQ(mesh.colors[0], (Color{0, 1, 0, 1}));
  EXPECT_EQ(mesh.vertices[4], Vector3(2, 1, 0));
  EXPECT_EQ(mesh.colors[4], (Color{1, 0, 0, 1}));
  // Outward faces wind counter-clockwise: the triangles face up.
  EXPECT_GT(mesh.normals[0].y, 0.99f);
  ASSERT_EQ(mesh.blendShapeCount(), 2);
  EXPECT_EQ(mesh.blendShape(0).name, "Lift");
  EXPECT_EQ(mesh.blendShape(1).name, "Slide");
  // Targets move with their node: the child's slide of 2 is 4 after its scale.
  EXPECT_EQ(mesh.blendShape(1).delta_vertices[4], Vector3(4, 0, 0));
  EXPECT_EQ(mesh.blendShape(0).delta_vertices[0], Vector3(0, 1, 0));
  EXPECT_EQ(model->texture(), nullptr);

  GlbFile textured(true);
  const std::unique_ptr<Model> pictured = Model::FromGlb(textured.Bytes(), "models/test.glb");
  ASSERT_NE(pictured->texture(), nullptr);
  EXPECT_EQ(pictured->texture()->width(), 2);
  EXPECT_EQ(pictured->texture()->pixels()[4], 0);  // the second pixel is blue
  EXPECT_EQ(pictured->mesh()->uv[1], Vector2(1, 1)) << "glTF's v runs down; the mesh's runs up";
}

// Every malformed file is refused with the file's name and what is wrong; none reads out of bounds (the
// sanitizer build runs this too).
TEST(ModelTest, MalformedFilesAreRefusedWithTheFileAndTheFault) {
  // Each make builds a fresh GlbFile, so one case's damage never reaches the next.
  const struct {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
    const char* says;
  } cases[] = {
      {"truncated",
       [] {
         auto b = GlbFile().Bytes();
         b.resize(b.size() / 2);
         return b;
       },
       "not a readable glTF binary"},
      {"not glTF",
       [] {
         return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'};
       },
       "not a readable glTF binary"},
      {"missing buffer",
       [] {
         GlbFile f;
         // Without the binary chunk, the document's only buffer is an outside file that was never
         // written.
         f.doc["buffers"] = {{{"byteLength", 64}, {"uri", "elsewhere.bin"}}};
         return f.Bytes(/*with_bin=*/false);
       },
       "not a readable glTF binary"},
      {"accessor out of range",
       [] {
         GlbFile f;
         // Accessor 0 is red's positions: 3000 of them at 12 bytes need 36000, and the view holds
         // 36.
         f.doc["accessors"][0]["count"] = 3000;
         return f.Bytes();
       },
       "out of range"},
      {"accessor offset past its view",
       [] {
         GlbFile f;
         f.doc["accessors"][0]["byteOffset"] = 4000;
         return f.Bytes();
       },
       "out of range"},
      {"view outside the buffer",
       [] {
         GlbFile f;
         // The offset becomes 1048576, while the whole binary chunk is 280 bytes.
         f.doc["bufferViews"][0]["byteOffset"] = 1 << 20;
         return f.Bytes();
       },
       "outside its buffer"},
      {"index past the vertices",
       [] {
         GlbFile f;
         // View 2 holds red's indices. Only the low byte of the first one changes; its high byte
         // is already 0, so the index reads as exactly 7.
         f.bin[f.doc["bufferViews"][2]["byteOffset"].get<size_t>()] = 7;
         return f.Bytes();
       },
       "index 7 is past the 3 vertices"},
      {"morph target count mismatch",
       [] {
         GlbFile f;
         // Green keeps one target while red still has two, and both go into one mesh.
         f.doc["meshes"][1]["primitives"][0]["targets"].erase(1);
         return f.Bytes();
       },
       "morph targets do not match"},
      {"morph target of the wrong length",
       [] {
         GlbFile f;
         // Accessor 3 is red's lift. Its two vertices still fit the view, so the range checks have
         // nothing to refuse and the count itself must be compared.
         f.doc["accessors"][3]["count"] = 2;
         return f.Bytes();
       },
       "has 2 vertices where the primitive has 3"},
      {"node loop",
       [] {
         GlbFile f;
         // The child names the root as its own child, so a walk down the nodes would never end.
         f.doc["nodes"][1]["children"] = {0};
         return f.Bytes();
       },
       "node"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A file that loads is recorded without leaving the loop, so the remaining cases still run.
    try {
      Model::FromGlb(c.make(), "models/broken.glb");
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      const std::string what = e.what();
      // Searching backwards from position 0 can match only at the start, so the message must begin
      // with the file's name.
      EXPECT_EQ(what.rfind("models/broken.glb: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

// A content file that names a model: the renderers draw its mesh (the skinned one with its blend
// shapes), and a broken model stops the load naming the model file.
TEST(ModelTest, ContentNamesModelsByPathAndABrokenOneStopsTheLoad) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("tiptoe-models-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "models");
  auto write = [&](const std::string& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are on file
    // before anything loads them.
    std::ofstream(root / path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  write("models/face.glb", GlbFile().Bytes());
  auto broken = GlbFile().Bytes();
  // The headers take 20 bytes, so the cut falls 20 bytes into the JSON chunk.
  broken.resize(40);
  write("models/broken.glb", broken);
  const std::string good = R"({"name": "Face", "components": [
      {"type": "SkinnedMeshRenderer", "model": {"asset": "models/face.glb"}, "blendShapeWeights": [100, 0]},
      {"type": "MeshRenderer", "model": {"asset": "models/face.glb"}}]})";
  write("good.json", std::vector<uint8_t>(good.begin(), good.end()));
  const std::string bad =
      R"({"name": "Face", "components": [{"type": "MeshRenderer", "model": {"asset": "models/broken.glb"}}]})";
  write("bad.json", std::vector<uint8_t>(bad.begin(), bad.end()));

  World::Reset();
  Assets::SetRoot(root);
  // Drops what earlier tests loaded, so the paths below are read from the new root.
  Assets::UnloadAll();
  GameObject& face = Instantiate(Assets::Load<Prefab>("good.json")->root());
  const auto* skinned = face.GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skinned->sharedMesh(), nullptr);
  EXPECT_EQ(skinned->sharedMesh()->blendShapeCount(), 2);
  // The first vertex rests at (0, 0, 0), and Lift at full weight adds (0, 1, 0).
  EXPECT_EQ(skinned->drawMesh()->vertices[0], Vector3(0, 1, 0)) << "Lift at 100";
  EXPECT_EQ(face.GetComponent<MeshRenderer>()->drawMesh()->vertexCount(), 6);
  try {
    Assets::Load<Prefab>("bad.json");
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("models/broken.glb"), std::string::npos) << what;
    EXPECT_NE(what.find("not a readable glTF binary"), std::string::npos) << what;
  }
  // The objects go before the assets their renderers draw. The usual root is then put back for
  // later tests in the same process.
  World::Reset();
  Assets::SetRoot(TIPTOE_ASSETS_DIR);
  Assets::UnloadAll();
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine::render_test
