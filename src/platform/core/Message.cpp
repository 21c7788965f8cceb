/*
 * Converts a message's stored value to the type the receiver asks for, falling back to zero, false
 * or empty text.
 */
#include "platform/core/Message.h"

#include <fmt/format.h>

namespace cc {

int MessageArg::Int() const {
  if (auto* i = std::get_if<int>(&value)) return *i;
  if (auto* f = std::get_if<float>(&value)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
  return 0;
}

float MessageArg::Float() const {
  if (auto* f = std::get_if<float>(&value)) return *f;
  if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
  // A bool lands here too: true reads 0, although Int gives 1.
  return 0;
}

bool MessageArg::Bool() const {
  if (auto* b = std::get_if<bool>(&value)) return *b;
  // Int truncates first, so 0.5 reads false; text does too, even "True".
  return Int() != 0;
}

std::string MessageArg::String() const {
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  if (auto* i = std::get_if<int>(&value)) return fmt::format("{}", *i);
  if (auto* f = std::get_if<float>(&value)) return fmt::format("{}", *f);
  if (auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
  return {};
}

}  // namespace cc
