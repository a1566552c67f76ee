/*
 * Shows and hides a panel's root and keeps isOpen in step with it. The constructor caches the
 * root's components, which OnOpen and OnClose then use to choose between fading the canvas group
 * and switching the object's active state.
 */
#include "ui/UIPanelBase.h"

#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"

TIPTOE_REFLECT(UIPanelBase, void) {
  t.field("transform", &UIPanelBase::transform);
  t.field("isOpen", &UIPanelBase::isOpen);
  t.readonly("RC", [](const UIPanelBase& p) { return p.RC; });
  t.readonly("canvasGroup", [](const UIPanelBase& p) { return p.canvasGroup; });
  t.method("OnOpen", [](UIPanelBase& p) { p.OnOpen(); });
  t.method("OnClose", [](UIPanelBase& p) { p.OnClose(); });
  t.method("OnUpdate", [](UIPanelBase& p) { p.OnUpdate(); });
}

UIPanelBase::UIPanelBase(engine::Transform* root)
    : engine::Object(root ? root->gameObject().name() : ""), transform(root) {
  if (!root) return;
  RC = root->gameObject().GetComponent<Common::ReferenceCollector>();
  canvasGroup = root->gameObject().GetComponent<engine::CanvasGroup>();
  // Done before Create runs OnInit, whose Get calls look up their keys in this collector.
  if (RC) RC->Refresh();
}

UIPanelBase::~UIPanelBase() = default;

void UIPanelBase::OnOpen() {
  // The group takes precedence, and the root's active flag is then left alone: opening does not
  // activate a root that was inactive.
  if (engine::CanvasGroup* group = canvasGroup.get()) {
    group->set_alpha(1);
    group->blocksRaycasts = true;
  } else if (engine::Transform* root = transform.get()) {
    root->gameObject().SetActive(true);
  }
  // Set on every path, even when there is no root to show.
  isOpen = true;
}

void UIPanelBase::OnClose() {
  if (engine::CanvasGroup* group = canvasGroup.get()) {
    group->set_alpha(0);
    group->blocksRaycasts = false;
  } else if (engine::Transform* root = transform.get()) {
    root->gameObject().SetActive(false);
  }
  isOpen = false;
}

engine::Transform* UIPanelBase::FindPath(const std::string& path) const {
  engine::Transform* root = transform.get();
  return root ? root->Find(path) : nullptr;
}
