/*
 * Keeps the ownership tree: a component enters its owner's list when constructed and leaves it
 * when destroyed.
 */
#include "platform/object.hpp"

#include <algorithm>

namespace platform {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) owner_->Remove(this);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    // With no owner the child's destructor skips Remove, as the loop itself shortens the list.
    last->owner_ = nullptr;
    components_.pop_back();
    delete last;
  }
}

void TComponent::Remove(TComponent* child) {
  components_.erase(std::remove(components_.begin(), components_.end(), child), components_.end());
}

}  // namespace platform
