// UIPanelBase: the base of every panel — a plain object that drives one subtree of the UI canvas. It
// wraps the panel's root node, opens and closes the panel, and gives the panel class its hooks.
//
//   std::unique_ptr<GamePanel> panel = UIPanelBase::Create<GamePanel>(canvasChild);   // wired on return
//   panel->OnOpen();  panel->OnClose();
//
// Construction is two steps: the base constructor takes the root's ReferenceCollector (refreshing it)
// and CanvasGroup, either of which may be absent; Create then runs the most derived OnInit, which a
// C++ base constructor cannot reach. Always build panels through Create.
//
// Opening and closing: with a canvas group the panel is shown and hidden through the group (alpha 1 and
// blocking pointer rays, or alpha 0 and letting them through), so a closed panel stays active and keeps
// its state; without one the root object is activated or deactivated. A panel whose root is missing
// (the canvas lacks it) keeps working: it only tracks isOpen, and its lookups give none.
//
// Panels are not components and get no engine callbacks; UIMgr calls OnUpdate on the panels it drives.
// They are registered Objects so the automation driver can reach "UIMgr.GamePanel.isOpen".
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "common/ReferenceCollector.h"
#include "engine/reflect/Declare.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

class UIPanelBase : public engine::Object {
  TIPTOE_CLASS(UIPanelBase)
 public:
  explicit UIPanelBase(engine::Transform* root);
  ~UIPanelBase() override;

  // Builds a panel on `root` and runs its OnInit.
  template <class P, class... A>
  static std::unique_ptr<P> Create(engine::Transform* root, A&&... args) {
    static_assert(std::is_base_of_v<UIPanelBase, P>);
    auto panel = std::make_unique<P>(root, std::forward<A>(args)...);
    static_cast<UIPanelBase&>(*panel).OnInit();
    return panel;
  }

  virtual void OnInit() {}
  virtual void OnOpen();
  virtual void OnUpdate() {}
  virtual void OnClose();
  // A teardown hook; nothing calls it.
  virtual void OnDestroy() {}

  // The node at `path` under the root (the first segment among the root's children); none if absent.
  engine::Transform* FindPath(const std::string& path) const;
  // The component of the kind on that node; with an empty path, on the root itself.
  template <class T>
  T* FindPath(const std::string& path) const {
    engine::Transform* node = path.empty() ? transform.get() : FindPath(path);
    return node ? node->gameObject().GetComponent<T>() : nullptr;
  }

  // The panel's root, a direct child of the canvas. Set once, by the constructor.
  engine::Ref<engine::Transform> transform;
  bool isOpen = false;
  // The root's reference collector and canvas group, none when the root has none.
  engine::Ref<Common::ReferenceCollector> RC;
  engine::Ref<engine::CanvasGroup> canvasGroup;

 protected:
  // Runs `handler` of the panel on every click of `button` (none: nothing). Clicks reach the panel
  // through a Ref: a panel gone with its manager is skipped, never called.
  template <class P>
  static void OnClick(engine::Button* button, P* panel, void (P::*handler)()) {
    if (!button) return;
    button->onClick.AddListener([self = engine::Ref<P>(panel), handler] {
      if (P* p = self.get()) (p->*handler)();
    });
  }

  // The keyed object of the kind from the root's reference collector; none without a collector.
  template <class T = engine::GameObject>
  T* Get(const std::string& key) const {
    return RC ? RC->Get<T>(key) : nullptr;
  }
};
