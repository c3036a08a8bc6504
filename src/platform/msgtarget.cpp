#include "platform/msgtarget.h"

#include <unordered_map>

namespace plat {
namespace {
std::unordered_map<std::intptr_t, MessageTarget*>& Targets() {
  static std::unordered_map<std::intptr_t, MessageTarget*> targets;
  return targets;
}
}  // namespace

void RegisterMessageTarget(std::intptr_t handle, MessageTarget* target) {
  if (target == nullptr) return;
  Targets()[handle] = target;
}

void UnregisterMessageTarget(std::intptr_t handle, MessageTarget* target) {
  auto it = Targets().find(handle);
  if (it != Targets().end() && it->second == target) Targets().erase(it);
}

MessageTarget* FindMessageTarget(std::intptr_t handle) {
  auto it = Targets().find(handle);
  return it == Targets().end() ? nullptr : it->second;
}

std::intptr_t SendToTarget(std::intptr_t handle, unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
  MessageTarget* target = FindMessageTarget(handle);
  return target == nullptr ? 0 : target->HandleMessage(message, wParam, lParam);
}

}  // namespace plat
