#include "engine/base/Object.h"

#include <atomic>

namespace engine {

namespace {
// Content loads on a thread of its own while the window opens (see app/App.cpp).
std::atomic<int> g_next_instance_id = 1;
}  // namespace

Object::Object(std::string name)
    : id_(g_next_instance_id++), name_(std::move(name)), life_(std::make_shared<ObjectLife>()) {
  life_->object = this;
}

Object::~Object() {
  life_->alive = false;
  life_->object = nullptr;
}

}  // namespace engine
