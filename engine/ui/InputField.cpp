/*
 * Keeps a line of UTF-8 text that changes through typing, backspace or code, and tracks whether it
 * is being edited. Changes to the text end in Replace, which updates the label and raises
 * onValueChanged if asked; text coming in passes Accepts one code point at a time first.
 * Selection, presses and enabling drive focused_, and Update reads the keyboard only while it is
 * set.
 */
#include "engine/ui/InputField.h"

#include "engine/platform/Input.h"
#include "engine/reflect/Class.h"
#include "engine/render/Font.h"

namespace engine {

TIPTOE_REFLECT(InputField, Selectable) {
  t.field("contentType", &InputField::contentType);
  t.field("characterLimit", &InputField::characterLimit);
  t.field("textComponent", &InputField::textComponent);
  t.field("placeholder", &InputField::placeholder);
  t.property("text", &InputField::text, &InputField::set_text);
  t.readonly("isFocused", &InputField::isFocused);
  t.readonly("onValueChanged", [](const InputField& f) { return f.onValueChanged.listenerCount() > 0; });
  t.readonly("onEndEdit", [](const InputField& f) { return f.onEndEdit.listenerCount() > 0; });
  t.method("ActivateInputField", &InputField::ActivateInputField);
  t.method("DeactivateInputField", &InputField::DeactivateInputField);
  t.method("SetTextWithoutNotify", [](InputField& f, const std::string& s) { f.SetTextWithoutNotify(s); });
}

namespace {

// Encodes one code point in one to four bytes: U+00E9 takes the second branch and becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

size_t CountCodepoints(const std::string& text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size();) {
    // NextCodepoint moves i past the character it reads, which is what advances this loop.
    NextCodepoint(text, i);
    ++n;
  }
  return n;
}

}  // namespace

bool InputField::Accepts(const std::string& text, uint32_t c) const {
  // The test asks about adding one more, so with a limit of 5 a text of 5 characters refuses the
  // next.
  if (characterLimit > 0 && CountCodepoints(text) >= static_cast<size_t>(characterLimit)) return false;
  const bool digit = c >= '0' && c <= '9';
  switch (contentType) {
    case ContentType::IntegerNumber:
      return digit || (c == '-' && text.empty());
    case ContentType::DecimalNumber:
      return digit || (c == '-' && text.empty()) || (c == '.' && text.find('.') == std::string::npos);
    case ContentType::Standard:
    case ContentType::Autocorrected:
    default:
      // One line: no control characters (typed newlines and tabs included), no replacement characters
      // left by malformed bytes.
      return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0xFFFD;
  }
}

std::string InputField::Validate(const std::string& text) const {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const uint32_t c = NextCodepoint(text, i);
    // Each character is judged against what was kept so far, and refused ones are dropped: as
    // IntegerNumber, "1-2.3" becomes "123".
    if (Accepts(out, c)) AppendUtf8(out, c);
  }
  return out;
}

void InputField::Replace(std::string text, bool notify) {
  // Unchanged text stops here, so a write of the same value, or typing that was refused whole,
  // raises no event.
  if (text == text_) return;
  text_ = std::move(text);
  // The label is brought up to date first, so listeners find it already showing the new text.
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::set_text(const std::string& text) {
  Replace(Validate(text), true);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
  Replace(Validate(text), false);
}

void InputField::Append(const std::string& typed) {
  std::string next = text_;
  for (size_t i = 0; i < typed.size();) {
    const uint32_t c = NextCodepoint(typed, i);
    if (Accepts(next, c)) AppendUtf8(next, c);
  }
  // A frame's typed characters go in together and raise onValueChanged at most once.
  Replace(std::move(next), true);
}

void InputField::Backspace() {
  if (text_.empty()) return;
  // Back over continuation bytes to the start of the last character.
  size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
    --end;
  // For "a" followed by U+00E9 (three bytes), end goes from 2 to 1 and "a" remains.
  Replace(text_.substr(0, end), true);
}

void InputField::UpdateLabel() {
  if (textComponent) textComponent->text = text_;
  if (placeholder) placeholder->set_enabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again returns early and
  // onEndEdit is not raised twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  // A field that ended its edit with enter stays selected: pressing it again starts a new edit.
  ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
  Selectable::OnDeselect(eventData);
  DeactivateInputField();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  // Disabling a focused field ends its edit, so onEndEdit is still raised with the text.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  // A field that stops being interactable keeps its focus but ignores the keyboard.
  if (!focused_ || !IsInteractable()) return;
  if (!Input::inputString().empty()) Append(Input::inputString());
  if (Input::GetKeyDown("backspace")) Backspace();
  // Enter comes last, so onEndEdit carries this frame's typing and backspace: "x" with "ab" typed
  // and backspace pressed ends as "xa".
  if (Input::GetKeyDown("return") || Input::GetKeyDown("keypad enter")) DeactivateInputField();
}

}  // namespace engine
