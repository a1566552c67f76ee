#include "engine/base/Object.h"

namespace engine {

namespace {
int g_next_instance_id = 1;
}

Object::Object(std::string name)
    : id_(g_next_instance_id++), name_(std::move(name)), life_(std::make_shared<ObjectLife>()) {
  life_->object = this;
}

Object::~Object() {
  life_->alive = false;
  life_->object = nullptr;
}

}  // namespace engine
