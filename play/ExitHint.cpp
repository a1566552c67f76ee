/*
 * Switches two exit marks on and off with the drag, reading the counted part from the End
 * component on the same object.
 */
#include "play/ExitHint.h"

#include "core/GameMgr.h"
#include "engine/reflect/Class.h"
#include "engine/scene/Transform.h"
#include "play/Drag.h"
#include "play/End.h"

TIPTOE_REFLECT(ExitHint, engine::Behaviour) {
  t.field("partMark", &ExitHint::partMark);
  t.field("line", &ExitHint::line);
}

void ExitHint::LateUpdate() {
  const End* exit = gameObject().GetComponent<End>();
  const bool held = GameMgr::HasInstance() && GameMgr::Instance().dragObj && !GameMgr::Instance().IsGameOver;
  // Stays null without an End or until End has found its player, which keeps both marks hidden.
  const engine::GameObject* part = exit ? exit->player.get() : nullptr;
  const bool shown = held && part;
  // SetActive is called only when the state changes.
  if (line && line->activeSelf() != shown) line->SetActive(shown);
  if (partMark && partMark->activeSelf() != shown) partMark->SetActive(shown);
  if (shown && partMark) {
    // Round the part, kept level however the body turns.
    partMark->transform().set_position(part->transform().position());
  }
}
