// The build profile and the platform flags: the choice made once, the shipped profiles, malformed profile
// files, the store flag from its name, and what the automation driver reaches through the registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/Type.h"
#include "sdk/BaseZkConstant.h"
#include "sdk/StoreFlag.h"
#include "sdk/VivoParams.h"
#include "sdk/ZkAdParams.h"
#include "sdk/ZkConstant.h"
#include "sdk/ZkEnum.h"

namespace {

using engine::platform_test::LogRecorder;
using engine::platform_test::TempFolder;

// Reset clears through this list and the store test checks through it, so a store flag left out
// would leak from one test into the next and go unchecked.
bool* const kStoreFlags[] = {&BaseZkConstant::IS_OPPO_GAME, &BaseZkConstant::IS_VIVO_GAME,
                             &BaseZkConstant::IS_MI_GAME, &BaseZkConstant::IS_HUAWEI_GAME,
                             &BaseZkConstant::IS_QQ_GAME};

// Each test starts as a fresh process would: no store flag, no profile chosen, the shipped content.
class BuildProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // The root goes back to the shipped content because the malformed-profile test points it at a
  // temporary folder; later tests read profiles through it.
  void TearDown() override {
    Reset();
    engine::Assets::SetRoot(TIPTOE_ASSETS_DIR);
  }
  // Clearing _baseParams is what makes the next getAdParams choose again; the flags are cleared
  // with it because that choice reads them.
  static void Reset() {
    for (bool* flag : kStoreFlags)
      *flag = false;
    ZkAdParams::_baseParams.reset();
  }
};

// Used with regex_match, which must cover the whole text: "a_1" passes, while "Tiptoe" fails on
// its capital and an empty label fails on the +.
const std::regex kLabelName("[a-z0-9_]+");
const std::regex kAdUnitId("[0-9a-f]{32}");

TEST_F(BuildProfileTest, WithoutAStoreTheDefaultProfileIsChosenOnceAndKept) {
  BaseParams& profile = ZkAdParams::getAdParams();
  // Type records are compared by address, which rules out a derived class such as VivoParams as
  // well.
  EXPECT_EQ(&profile.GetType(), &BaseParams::StaticType());
  // The splash shows no compliance lines for a plain build.
  EXPECT_EQ(profile.company, "");
  EXPECT_EQ(profile.softCode, "");
  EXPECT_EQ(profile.beiAnCode, "");
  EXPECT_TRUE(std::regex_match(profile.labelName, kLabelName)) << profile.labelName;
  EXPECT_EQ(profile.age, 12);
  for (const std::string* text :
       {&profile.ysCompanyName, &profile.ysMail, &profile.ysAddress, &profile.gameName, &profile.umAppKey,
        &profile.video, &profile.inter, &profile.banner, &profile.labelVersion}) {
    EXPECT_EQ(*text, "");
  }
  EXPECT_FALSE(profile.bannerOnTop);

  EXPECT_EQ(&ZkAdParams::getAdParams(), &profile);
  BaseZkConstant::IS_VIVO_GAME = true;  // too late: the choice is made
  EXPECT_EQ(&ZkAdParams::getAdParams(), &profile);
  // The flag now says vivo, yet the object is still the first one: getAdParams hands back
  // _baseParams once it is set.
  EXPECT_EQ(dynamic_cast<VivoParams*>(&ZkAdParams::getAdParams()), nullptr);
}

TEST_F(BuildProfileTest, AVivoBuildGetsTheVivoProfile) {
  BaseZkConstant::IS_VIVO_GAME = true;
  auto* vivo = dynamic_cast<VivoParams*>(&ZkAdParams::getAdParams());
  ASSERT_NE(vivo, nullptr);
  EXPECT_EQ(&ZkAdParams::getAdParams(), vivo);

  EXPECT_TRUE(std::regex_match(vivo->labelName, kLabelName)) << vivo->labelName;
  EXPECT_EQ(vivo->age, 12);
  EXPECT_NE(vivo->company, "");
  EXPECT_EQ(vivo->ysCompanyName, vivo->company);
  EXPECT_NE(vivo->softCode, "");
  EXPECT_EQ(vivo->beiAnCode, "");
  EXPECT_NE(vivo->ysMail.find('@'), std::string::npos);
  EXPECT_NE(vivo->ysAddress, "");
  EXPECT_NE(vivo->gameName, "");
  // The checks are on form, so an id may be replaced by another of the same shape without touching
  // the test, but not left empty.
  for (const std::string* id : {&vivo->video, &vivo->banner, &vivo->custom1, &vivo->custom2}) {
    EXPECT_TRUE(std::regex_match(*id, kAdUnitId)) << *id;
  }
  for (const std::string* text : {&vivo->umAppKey, &vivo->inter, &vivo->labelVersion, &vivo->custom_banner,
                                  &vivo->native_icon, &vivo->boxBanner, &vivo->boxPortal}) {
    EXPECT_EQ(*text, "");
  }
  EXPECT_FALSE(vivo->bannerOnTop);
  EXPECT_NO_THROW(ZkAdParams::CheckProfiles());
}

TEST_F(BuildProfileTest, TheDriverReachesTheFlagsAndTheChosenProfileByName) {
  const engine::TypeInfo* constants = engine::Registry::Find("BaseZkConstant");
  ASSERT_NE(constants, nullptr);
  const engine::FieldInfo* vivo_flag = constants->FindStaticField("IS_VIVO_GAME");
  ASSERT_NE(vivo_flag, nullptr);
  EXPECT_EQ(vivo_flag->get(nullptr), false);
  // Setting a field through the registry needs a context that can resolve object references. A
  // bool holds none, so this one fails if it is ever asked to.
  struct NoRefs : engine::ReadContext {
    void ResolveReference(const engine::Json&, const engine::TypeInfo&,
                          std::function<void(engine::Object*)>) override {
      Fail("no references here");
    }
  } ctx;
  // A null object stands for a static field. The write lands in the C++ variable itself, and the
  // flag set here is also what makes getAdParams choose VivoParams further down.
  vivo_flag->set(nullptr, true, ctx);
  EXPECT_TRUE(BaseZkConstant::IS_VIVO_GAME);
  EXPECT_EQ(constants->FindStaticField("KEY_PRIVACY_AGREE")->get(nullptr), "_ZkPrivacyAgree_");

  // target gives the object the field points to, so the driver can go from ZkAdParams to the
  // profile and read its fields by name, those of BaseParams (labelName) and of VivoParams
  // (custom1) alike.
  const engine::FieldInfo* chosen = engine::Registry::Find("ZkAdParams")->FindStaticField("_baseParams");
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->target(nullptr), nullptr);  // none until the first getAdParams
  ZkAdParams::getAdParams();
  engine::Object* profile = chosen->target(nullptr);
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->GetType().name, "VivoParams");
  EXPECT_EQ(profile->GetType().FindField("labelName")->get(profile), ZkAdParams::getAdParams().labelName);
  EXPECT_EQ(profile->GetType().FindField("custom1")->get(profile),
            dynamic_cast<VivoParams&>(ZkAdParams::getAdParams()).custom1);

  const engine::TypeInfo* platform = engine::Registry::Find("PLATFORM");
  ASSERT_NE(platform, nullptr);
  // A C++ name cannot start with a digit, so the fields for "233" and "4399" carry a leading G
  // that their values do not have.
  const std::pair<const char*, const char*> names[] = {
      {"MI", "mi"},   {"OPPO", "oppo"},     {"VIVO", "vivo"}, {"G233", "233"},
      {"MMY", "mmy"}, {"HUAWEI", "huawei"}, {"G4399", "4399"}};
  for (const auto& [field, value] : names) {
    const engine::FieldInfo* f = platform->FindStaticField(field);
    ASSERT_NE(f, nullptr) << field;
    EXPECT_EQ(f->get(nullptr), value) << field;
  }
}

TEST_F(BuildProfileTest, AStoreNameSetsItsFlagAlone) {
  // The null beside "none" matches no flag, so that name is accepted and must leave all five
  // false.
  const std::pair<std::string, bool*> table[] = {
      {"oppo", &BaseZkConstant::IS_OPPO_GAME}, {"vivo", &BaseZkConstant::IS_VIVO_GAME},
      {"mi", &BaseZkConstant::IS_MI_GAME},     {"huawei", &BaseZkConstant::IS_HUAWEI_GAME},
      {"qq", &BaseZkConstant::IS_QQ_GAME},     {"none", nullptr},
  };
  // Applied one after another: each clears the one before.
  for (const auto& [name, expected] : table) {
    EXPECT_TRUE(ApplyStore(name)) << name;
    for (bool* flag : kStoreFlags)
      EXPECT_EQ(*flag, flag == expected) << name;
  }

  // With mi set first, an unknown name that cleared the flags would be noticed. Matching is exact:
  // "VIVO" and "oppo " with its trailing space are refused.
  ApplyStore("mi");
  for (const std::string unknown : {"", "VIVO", "xiaomi", "oppo ", "4399"}) {
    EXPECT_FALSE(ApplyStore(unknown)) << unknown;
    for (bool* flag : kStoreFlags)
      EXPECT_EQ(*flag, flag == &BaseZkConstant::IS_MI_GAME) << unknown;  // unchanged
  }
  EXPECT_FALSE(BaseZkConstant::IS_ANDROID_NATIVE);  // InitPlatform's, not the store's

  // The build's own setting is one of the names and applies.
  EXPECT_NE(std::find(StoreNames().begin(), StoreNames().end(), std::string(BuildStore())),
            StoreNames().end());
  EXPECT_TRUE(ApplyBuildStore());
}

TEST_F(BuildProfileTest, AMalformedProfileIsRefusedWithTheFileAndThePointer) {
  TempFolder root;
  std::filesystem::create_directories(root.path() / "config");
  engine::Assets::SetRoot(root.path());
  const std::string good_id = "0123456789abcdef0123456789abcdef";
  struct Case {
    const char* what;
    std::string file;     // written as config/profile_vivo.json; empty: no file
    std::string pointer;  // expected in the message, after the file name
    std::string detail;
  };
  // Each fault is expected as file name, then JSON pointer, then detail. The short id has 31
  // digits, one too few; "vidoe" is a field the class lacks; an age of "12" is text, not a number.
  // Faults of the file as a whole have an empty pointer, and a wrong top-level value is placed at
  // "/".
  const std::vector<Case> cases = {
      {"upper-case label", R"({"type": "VivoParams", "labelName": "Tiptoe"})", "/labelName", "label name"},
      {"missing label", R"({"type": "VivoParams"})", "/labelName", "label name"},
      {"short ad id",
       R"({"type": "VivoParams", "labelName": "a", "video": "0123456789abcdef0123456789abcde"})", "/video",
       "32 lowercase"},
      {"upper-case hex",
       R"({"type": "VivoParams", "labelName": "a", "custom1": "0123456789ABCDEF0123456789ABCDEF"})",
       "/custom1", "32 lowercase"},
      {"unknown field", R"({"type": "VivoParams", "labelName": "a", "vidoe": ")" + good_id + R"("})",
       "/vidoe", "no field"},
      {"wrong kind", R"({"type": "VivoParams", "labelName": "a", "age": "12"})", "/age",
       "expected an integer"},
      {"wrong class", R"({"type": "BaseParams", "labelName": "a"})", "/type", "VivoParams"},
      {"no class", R"({"labelName": "a"})", "/type", "VivoParams"},
      {"not an object", R"(["VivoParams"])", "/", "expected a settings object"},
      {"not JSON", R"({"type": "VivoParams", )", "", "not JSON"},
      {"no file", "", "", "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = root.path() / "config/profile_vivo.json";
    // The file of the case before is removed so that the last case really finds none.
    std::filesystem::remove(file);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadProfile reads it.
    if (!c.file.empty()) std::ofstream(file) << c.file;
    try {
      LoadProfile(ZkAdParams::kVivoProfilePath, VivoParams::StaticType());
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("config/profile_vivo.json: " + c.pointer, 0), 0u) << message;
      EXPECT_NE(message.find(c.detail), std::string::npos) << message;
    }
  }

  // Through getAdParams: logged, thrown, and the choice stays open for a fixed file.
  BaseZkConstant::IS_VIVO_GAME = true;
  std::ofstream(root.path() / "config/profile_vivo.json") << R"({"type": "VivoParams", "labelName": "A"})";
  {
    LogRecorder log;
    EXPECT_THROW(ZkAdParams::getAdParams(), engine::ContentError);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("config/profile_vivo.json: /labelName"), std::string::npos);
  }
  // A failed load must leave the choice unset. Were anything stored here, the corrected file
  // written next would not be read.
  EXPECT_EQ(ZkAdParams::_baseParams, nullptr);
  std::ofstream(root.path() / "config/profile_vivo.json")
      << R"({"type": "VivoParams", "labelName": "a_1", "video": ")" + good_id + R"("})";
  EXPECT_EQ(dynamic_cast<VivoParams&>(ZkAdParams::getAdParams()).video, good_id);
}

TEST_F(BuildProfileTest, AccountServerAddressesUseTheConfiguredHost) {
  const engine::Json settings =
      engine::Assets::ReadJson(engine::Assets::Root() / "config/account_server.json", "account_server.json");
  const std::string host = settings.at("host").get<std::string>();
  // The host is written both in the settings file and as a constant, so a change to one has to be
  // made in the other; the two URLs are checked as built from it.
  EXPECT_EQ(host, ZkConstant::kAccountServerHost);
  EXPECT_EQ(ZkConstant::Code2SessionUrl, "https://" + host + "/openid/code2Session/v2");
  EXPECT_EQ(ZkConstant::SubmsgBaseUrl, "https://" + host + "/submsg");
}

}  // namespace
