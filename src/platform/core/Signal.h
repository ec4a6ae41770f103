// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A typed signal: subscribers connect a function and get a Connection back; emit calls each subscriber that
// was connected when the emit began, in connection order. A subscriber disconnected while the signal is being
// emitted (by another subscriber or by itself) is not called after that; one connected during an emit is
// called from the next emit on. Emitting allocates nothing: the slots are walked in place and only tidied up
// after the outermost emit. A Connection may outlive its signal (disconnecting it then does nothing); a
// ScopedConnection disconnects when it goes, for a subscriber whose life is shorter than the signal's.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bf {

namespace signal_detail {
// What a connection needs of its signal, whatever the signal's arguments.
struct Hub {
  virtual ~Hub() = default;
  virtual void disconnect(uint64_t id) = 0;
  virtual bool has(uint64_t id) const = 0;
};
}  // namespace signal_detail

class Connection {
 public:
  Connection() = default;
  // The subscriber is called no more; nothing for an empty connection or one whose signal is gone.
  void disconnect() {
    if (auto hub = hub_.lock()) hub->disconnect(id_);
    hub_.reset();
  }
  bool connected() const {
    auto hub = hub_.lock();
    return hub && hub->has(id_);
  }

 private:
  template <class...>
  friend class Signal;
  Connection(std::weak_ptr<signal_detail::Hub> hub, uint64_t id) : hub_(std::move(hub)), id_(id) {}
  std::weak_ptr<signal_detail::Hub> hub_;
  uint64_t id_ = 0;
};

class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : c_(std::move(c)) {}
  ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, {})) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      c_.disconnect();
      c_ = std::exchange(o.c_, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { c_.disconnect(); }
  void disconnect() { c_.disconnect(); }
  bool connected() const { return c_.connected(); }

 private:
  Connection c_;
};

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  Signal() : state_(std::make_shared<State>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] Connection connect(Slot fn) {
    State& s = *state_;
    const uint64_t id = s.nextId++;
    // Appending to the slots being walked could move the function being called.
    (s.emitting ? s.pending : s.slots).push_back({id, std::move(fn)});
    return Connection(state_, id);
  }
  void disconnect(Connection& c) { c.disconnect(); }

  void emit(Args... args) {
    std::shared_ptr<State> keep = state_;  // a subscriber may take the signal's owner down
    State& s = *keep;
    struct Depth {
      State& s;
      explicit Depth(State& st) : s(st) { ++s.emitting; }
      ~Depth() {
        if (--s.emitting == 0) s.tidy();
      }
    } depth(s);
    const size_t n = s.slots.size();
    for (size_t i = 0; i < n; ++i)
      if (s.slots[i].id) s.slots[i].fn(args...);
  }

  // Subscribers connected now.
  size_t size() const {
    size_t n = 0;
    for (const auto* list : {&state_->slots, &state_->pending})
      for (const auto& e : *list) n += e.id != 0;
    return n;
  }

 private:
  struct Entry {
    uint64_t id;  // 0 once disconnected
    Slot fn;
  };
  struct State : signal_detail::Hub {
    std::vector<Entry> slots, pending;
    uint64_t nextId = 1;
    int emitting = 0;
    bool holes = false;

    void disconnect(uint64_t id) override {
      for (auto* list : {&slots, &pending})
        for (size_t i = 0; i < list->size(); ++i) {
          if ((*list)[i].id != id) continue;
          if (emitting) {
            (*list)[i].id = 0;
            holes = true;
          } else {
            list->erase(list->begin() + long(i));
          }
          return;
        }
    }
    bool has(uint64_t id) const override {
      for (const auto* list : {&slots, &pending})
        for (const auto& e : *list)
          if (e.id == id) return true;
      return false;
    }
    void tidy() {
      if (holes) std::erase_if(slots, [](const Entry& e) { return e.id == 0; });
      holes = false;
      for (Entry& e : pending)
        if (e.id) slots.push_back(std::move(e));
      pending.clear();
    }
  };
  std::shared_ptr<State> state_;
};

}  // namespace bf
