/*
 * Turns a dotted path into a place that can be read or written. The text is split into segments,
 * the first is looked up on the starting instance or among a type's static members, and Walk takes
 * the rest one by one. Each step either picks an element of a list, map or computed value, or
 * enters an object or record and finds a member there. A place draws on one of three sources: a
 * field with its holder, the address of an element with its type, or a JSON copy of part of a
 * computed value.
 */
#include "engine/reflect/Path.h"

#include <charconv>

#include "engine/base/Object.h"
#include "engine/reflect/Codec.h"

namespace engine {

namespace {

const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Bool:
      return "a boolean";
    case ValueKind::Int:
      return "an integer";
    case ValueKind::Float:
      return "a number";
    case ValueKind::String:
      return "a string";
    case ValueKind::Vector:
      return "a vector";
    case ValueKind::Reference:
      return "a reference";
    case ValueKind::List:
      return "a list";
    case ValueKind::Map:
      return "a map";
    case ValueKind::Callback:
      return "a callback";
    case ValueKind::Class:
      return "an object";
    case ValueKind::Record:
      return "a record";
  }
  return "a value";
}

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

// The whole segment must be a number: "2" gives 2, while "2x", "-1" and a value too large for
// size_t give nothing.
std::optional<size_t> ParseIndex(const std::string& segment) {
  size_t index = 0;
  const char* end = segment.data() + segment.size();
  const auto [stop, ec] = std::from_chars(segment.data(), end, index);
  if (ec != std::errc() || stop != end) return std::nullopt;
  return index;
}

std::string Join(const std::string& path, const std::string& segment) {
  return path.empty() ? segment : path + "." + segment;
}

}  // namespace

Json PathPlace::Get() const {
  // Tested first because such a place has neither a field nor a type to fall back on.
  if (computed_) return *computed_;
  if (field_) return field_->get(self_);
  return type_->write(value_);
}

void PathPlace::Set(const Json& value, ReadContext& ctx) const {
  if (computed_) throw PathError(Quoted(path_) + " is part of a computed value and cannot be set");
  // Past this check the setter or reader used below is known to be non-empty, so calling it cannot
  // throw bad_function_call.
  if (!writable()) throw PathError(Quoted(path_) + " is read-only");
  if (field_) {
    field_->set(self_, value, ctx);
  } else {
    type_->read(value_, value, ctx);
  }
}

bool PathPlace::writable() const {
  if (computed_) return false;
  // A field answers by its setter alone, so it can be read-only even when its type has a reader.
  return field_ ? static_cast<bool>(field_->set) : static_cast<bool>(type_->read);
}

std::vector<std::string> Path::Split(std::string_view dotted) {
  std::vector<std::string> segments;
  if (dotted.empty()) throw PathError("the field path is empty");
  size_t start = 0;
  while (true) {
    const size_t dot = dotted.find('.', start);
    const std::string_view segment = dotted.substr(start, dot == std::string_view::npos ? dot : dot - start);
    // Also catches a trailing dot: for "a." the second round starts at the end of the text, where
    // substr yields an empty view.
    if (segment.empty())
      throw PathError("the field path \"" + std::string(dotted) + "\" has an empty segment");
    segments.emplace_back(segment);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return segments;
}

// An empty path means the instance is the start of the walk, so the error names its type instead
// of a path.
PathPlace Path::Member(PathInstance instance, const std::string& name, const std::string& path) {
  PathPlace place;
  place.path_ = Join(path, name);
  place.self_ = instance.self;
  place.field_ = instance.type->FindField(name);
  if (!place.field_) {
    throw PathError((path.empty() ? instance.type->name : Quoted(path) + " (" + instance.type->name + ")") +
                    " has no field \"" + name + "\"");
  }
  place.type_ = place.field_->type;
  return place;
}

PathInstance Path::Enter(const PathPlace& place) {
  const std::string where = Quoted(place.path_);
  if (place.computed_) throw PathError(where + " is part of a computed value and has no members");
  void* address = nullptr;
  // A property without storage can be entered only through its target function, which yields the
  // object it refers to.
  if (place.field_ && !place.field_->address) {
    if (!place.field_->target) {
      throw PathError(where + " is a computed " + place.type_->name + " and has no members");
    }
    Object* object = place.field_->target(place.self_);
    if (!object) throw PathError(where + " is null");
    // The object's own type is used, not the declared one, so members of a derived class can be
    // found.
    return {static_cast<void*>(object), &object->GetType()};
  }
  address = place.field_ ? place.field_->address(place.self_) : place.value_;
  switch (place.type_->kind) {
    case ValueKind::Reference: {
      Object* object = place.type_->deref(address);
      if (!object) throw PathError(where + " is null");
      return {static_cast<void*>(object), &object->GetType()};
    }
    case ValueKind::Record:
      return {address, place.type_};
    default:
      throw PathError(where + " is " + KindName(place.type_->kind) + " and has no members");
  }
}

PathPlace Path::Element(const PathPlace& place, const std::string& segment) {
  PathPlace next;
  next.path_ = Join(place.path_, segment);
  const std::string where = Quoted(place.path_);
  // With a getter that returns [10, 20, 30], segment "1" leaves 20 in the new place. It is copied
  // because the local JSON value ends with this call, and a further segment then works on that
  // copy.
  if (place.computed_ || (place.field_ && !place.field_->address)) {
    // A computed value lives only as its JSON: go into that, for reading.
    const Json value = place.Get();
    if (value.is_array()) {
      const std::optional<size_t> index = ParseIndex(segment);
      if (!index) throw PathError(where + " is a list: \"" + segment + "\" is not an index");
      if (*index >= value.size()) {
        throw PathError(Quoted(next.path_) + ": index out of range (" + std::to_string(value.size()) +
                        " elements)");
      }
      next.computed_ = value[*index];
    } else if (value.is_object()) {
      // The check must come first, since reading a missing key of a const JSON object with [] is
      // undefined.
      if (!value.contains(segment)) throw PathError(where + " has no key \"" + segment + "\"");
      next.computed_ = value[segment];
    } else {
      // A part of a computed value has no type of its own, only its JSON kind.
      const std::string kind = place.type_ ? KindName(place.type_->kind) : detail::JsonKindName(value);
      throw PathError(where + " is " + kind + " and has no members");
    }
    return next;
  }
  void* address = place.field_ ? place.field_->address(place.self_) : place.value_;
  next.type_ = place.type_->element;
  if (place.type_->kind == ValueKind::List) {
    const std::optional<size_t> index = ParseIndex(segment);
    if (!index) throw PathError(where + " is a list: \"" + segment + "\" is not an index");
    const size_t size = place.type_->size(address);
    if (*index >= size) {
      throw PathError(Quoted(next.path_) + ": index out of range (" + std::to_string(size) + " elements)");
    }
    next.value_ = place.type_->at(address, *index);
  } else {
    // Walk sends only lists and maps here when the value is stored, so this branch is a map.
    next.value_ = place.type_->find(address, segment);
    if (!next.value_) throw PathError(where + " has no key \"" + segment + "\"");
  }
  return next;
}

// For "levelDatas.2.IsLock", the caller has already found the list; "2" goes to Element, then
// "IsLock" enters that element and looks up the member.
PathPlace Path::Walk(PathPlace place, const std::vector<std::string>& segments, size_t first) {
  for (size_t i = first; i < segments.size(); ++i) {
    // A part of a computed value has no type; Class merely keeps it from counting as a container,
    // and the computed test below routes it to Element.
    const ValueKind kind = place.type_ ? place.type_->kind : ValueKind::Class;
    const bool container = kind == ValueKind::List || kind == ValueKind::Map;
    const bool computed =
        place.computed_ || (place.field_ && !place.field_->address && !place.field_->target);
    if (container || computed) {
      place = Element(place, segments[i]);
    } else {
      place = Member(Enter(place), segments[i], place.path_);
    }
  }
  return place;
}

PathPlace Path::Resolve(PathInstance start, std::string_view dotted) {
  const std::vector<std::string> segments = Split(dotted);
  // Split returns at least one segment or throws, so segments[0] exists; the walk begins at 1
  // because Member has used it.
  return Walk(Member(start, segments[0], {}), segments, 1);
}

PathPlace Path::ResolveStatic(const TypeInfo& type, std::string_view dotted) {
  const std::vector<std::string> segments = Split(dotted);
  // self_ stays null, so the static field's functions are called with a null holder.
  PathPlace place;
  place.path_ = segments[0];
  place.field_ = type.FindStaticField(segments[0]);
  if (!place.field_) throw PathError(type.name + " has no static member \"" + segments[0] + "\"");
  place.type_ = place.field_->type;
  return Walk(std::move(place), segments, 1);
}

PathInstance Path::ResolveInstance(PathInstance start, std::string_view dotted) {
  // Must come before Resolve, because Split throws on an empty path.
  if (dotted.empty()) return start;
  return Enter(Resolve(start, dotted));
}

}  // namespace engine
