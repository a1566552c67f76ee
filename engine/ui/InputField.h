// InputField: a one-line text box — the player presses it to focus it, types, and presses enter (or
// anything else) to finish.
//
//   field.contentType = InputField::ContentType::IntegerNumber;
//   field.onEndEdit.AddListener([](const std::string& typed) { LevelMgr::Instance().Jump(typed); });
//
// Focus: a press on the field selects it and selection focuses it (EventSystem.h); pressing anything
// else, or losing the selection any other way, ends the edit. While focused and interactable, at
// step 6 (Update) the field takes the frame's typed text (Input::inputString: the keyboard, an IME, the
// automation driver's text_input), then a press of "backspace" removes the last character, and "return"
// or "keypad enter" ends the edit. Text is appended at the end (there is no caret to move).
//
// Every character is validated for the content type before it goes in, whether typed or written to
// `text` by code: IntegerNumber takes digits and a leading minus; DecimalNumber also one point; Standard
// takes anything but control characters (it is a single line). characterLimit (0: none) counts
// characters, not bytes. onValueChanged is raised with the new text whenever it changes (typing,
// backspace, a write to `text`; not SetTextWithoutNotify); onEndEdit with the text when an edit ends.
// The text component shows the text; the placeholder graphic shows while it is empty.
//
// Registered: "text", "contentType", "characterLimit", "textComponent", "placeholder", "isFocused"
// (read-only), "onValueChanged"/"onEndEdit" (read-only: have listeners), the Selectable fields;
// operations "ActivateInputField", "DeactivateInputField", "SetTextWithoutNotify".
// Not here: multi-line fields, a caret and selection, passwords, the other content types of bigger
// toolkits (they behave as Standard).
#pragma once

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class InputField : public Selectable {
  TIPTOE_CLASS(InputField)
 public:
  // The numbering of the common toolkit, which content and the protocol use.
  enum class ContentType : int { Standard = 0, Autocorrected = 1, IntegerNumber = 2, DecimalNumber = 3 };

  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Validated character by character; raises onValueChanged when the result differs.
  void set_text(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  bool isFocused() const { return focused_; }

  void ActivateInputField();
  void DeactivateInputField();

  // Would `c` (a code point) be accepted at the end of `text` for this content type?
  bool Accepts(const std::string& text, uint32_t c) const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::string Validate(const std::string& text) const;
  void Replace(std::string text, bool notify);
  void Append(const std::string& typed);
  void Backspace();
  void UpdateLabel();

  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
