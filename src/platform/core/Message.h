#pragma once
// The one argument of a named message or scheduled call.
#include <string>
#include <variant>

namespace cc {

struct MessageArg {
  std::variant<std::monostate, int, float, bool, std::string> value;

  MessageArg() = default;
  MessageArg(int v) : value(v) {}
  MessageArg(float v) : value(v) {}
  MessageArg(bool v) : value(v) {}
  MessageArg(std::string v) : value(std::move(v)) {}
  MessageArg(const char* v) : value(std::string(v)) {}

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(value); }
  /// The argument as an int (floats truncate, others read 0).
  int Int() const;
  float Float() const;
  bool Bool() const;
  std::string String() const;
};

}  // namespace cc
