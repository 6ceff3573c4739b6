// Base of everything the window code handles: objects, owned components,
// notification events.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class TObject {
 public:
  virtual ~TObject() = default;
};

// A handler that takes the object that raised the event.
using TNotifyEvent = std::function<void(TObject* sender)>;

// A component belongs to an owner, which destroys it; components an owner
// holds are destroyed in reverse order of creation, before the owner's own
// members. A component created with no owner is the caller's to delete.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  [[nodiscard]] TComponent* Owner() const { return owner_; }

 protected:
  // Destroys the owned components now; a derived class whose members those
  // components use calls it from its own destructor.
  void DestroyComponents();

 private:
  void Remove(TComponent* child);

  TComponent* owner_;
  std::vector<TComponent*> components_;
};

}  // namespace platform
