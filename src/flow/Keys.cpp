/*
 * Maps typed key rows onto PlayerPrefs, passing the row's own fallback with each read. Families
 * first join prefix and number in FamilyName, whose buffer all families on a thread share.
 */
#include "flow/Keys.h"

#include "platform/store/PlayerPrefs.h"

namespace flow {

namespace {
// Family names are built into one reused buffer, so a read in a frame does not allocate once
// the buffer has grown to the longest name.
const std::string& FamilyName(const std::string& prefix, int number) {
  // The returned reference holds its text only until the next call on this thread; Name()
  // therefore returns a copy.
  thread_local std::string name;
  name.assign(prefix);
  char digits[16];
  int length = 0;
  // Negating as unsigned keeps the lowest int defined, since its magnitude does not fit an int.
  unsigned value = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
  // Runs at least once, so 0 gives "0". Digits come out lowest first: 12 is stored as '2', '1' and
  // appended in reverse below.
  do {
    digits[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  if (number < 0) name.push_back('-');
  while (length > 0) name.push_back(digits[--length]);
  return name;
}
}  // namespace

int IntKey::Get() const { return cc::PlayerPrefs::GetInt(name, fallback); }
void IntKey::Set(int value) const { cc::PlayerPrefs::SetInt(name, value); }
int IntKey::Add(int delta) const {
  // An absent key starts from the fallback: Add(1) on a row with default 2 stores 3.
  const int value = Get() + delta;
  Set(value);
  return value;
}
bool IntKey::Exists() const { return cc::PlayerPrefs::HasKey(name); }

float FloatKey::Get() const { return cc::PlayerPrefs::GetFloat(name, fallback); }
void FloatKey::Set(float value) const { cc::PlayerPrefs::SetFloat(name, value); }
float FloatKey::Add(float delta) const {
  const float value = Get() + delta;
  Set(value);
  return value;
}
void FloatKey::Raise(float value) const {
  // An absent key compares as its fallback, so Raise(0) on a default of 0 writes nothing.
  if (Get() < value) Set(value);
}

std::string StringKey::Get() const { return cc::PlayerPrefs::GetString(name, fallback); }
void StringKey::Set(const std::string& value) const { cc::PlayerPrefs::SetString(name, value); }

std::string IntKeyFamily::Name(int number) const { return FamilyName(prefix, number); }
int IntKeyFamily::Get(int number) const { return cc::PlayerPrefs::GetInt(FamilyName(prefix, number), fallback); }
void IntKeyFamily::Set(int number, int value) const {
  cc::PlayerPrefs::SetInt(FamilyName(prefix, number), value);
}

std::string StringKeyFamily::Name(int number) const { return FamilyName(prefix, number); }
std::string StringKeyFamily::Get(int number) const {
  return cc::PlayerPrefs::GetString(FamilyName(prefix, number), fallback);
}
void StringKeyFamily::Set(int number, const std::string& value) const {
  cc::PlayerPrefs::SetString(FamilyName(prefix, number), value);
}
bool StringKeyFamily::Exists(int number) const { return cc::PlayerPrefs::HasKey(FamilyName(prefix, number)); }

}  // namespace flow
