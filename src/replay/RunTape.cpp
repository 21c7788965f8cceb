/*
 * Turns a run tape into bytes and back, and supplies the input rounding, checksum and car-state
 * hash that recording and playback share. EncodeTape writes the fields through Writer, then
 * patches in the length and appends the checksum. DecodeTape checks that envelope first and only
 * then parses the body with Reader, whose `ok` flag drops at the first bad read and is tested at
 * the end. The body carries no field names, so both sides must handle fields in the same order and
 * start their running "previous" values from the same defaults.
 */
#include "replay/RunTape.h"

#include <array>
#include <cmath>
#include <cstring>

namespace replay {
namespace {

constexpr uint8_t kMagic[4] = {'C', 'C', 'T', 'P'};
// Bits of a changed step: one per input channel, then one for the switches (boost, brake
// reverses, automatic gearbox), whose byte follows the channels' deltas.
constexpr int kChannels = 7;
// With seven channels this is bit 7, so the mask fills its byte exactly and has no room for
// another channel.
constexpr uint8_t kSwitchesBit = 1u << kChannels;

uint8_t Switches(const StepInput& s) {
  return static_cast<uint8_t>((s.boost ? 1 : 0) | (s.brakeIsReverse ? 2 : 0) | (s.automatic ? 4 : 0));
}

// The order of this array is part of the file format: it decides each channel's mask bit and the
// order of the deltas. Reordering it would feed old tapes' inputs to the wrong controls.
int16_t* Channel(StepInput& s, int i) {
  int16_t* channels[kChannels] = {&s.accel, &s.brake, &s.ebrake, &s.steer, &s.pitch, &s.yaw, &s.roll};
  return channels[i];
}
int16_t ChannelOf(const StepInput& s, int i) { return *Channel(const_cast<StepInput&>(s), i); }

class Writer {
 public:
  std::vector<uint8_t> bytes;
  void U8(uint8_t v) { bytes.push_back(v); }
  void U16(uint16_t v) { Raw(&v, 2); }
  void U32(uint32_t v) { Raw(&v, 4); }
  void U64(uint64_t v) { Raw(&v, 8); }
  void F32(float v) { Raw(&v, 4); }
  // Seven bits per byte, lowest group first, with the top bit set while more follow: 300 becomes
  // 0xAC 0x02.
  void Var(uint64_t v) {
    while (v >= 0x80) {
      bytes.push_back(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    bytes.push_back(static_cast<uint8_t>(v));
  }
  // Folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3 and small negative
  // deltas still take one byte.
  void SignedVar(int64_t v) { Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void Str(const std::string& s) {
    Var(s.size());
    bytes.insert(bytes.end(), s.begin(), s.end());
  }

 private:
  // The game runs on little-endian machines only (x86-64, arm64), as the format is.
  void Raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
};

// Reads stop at the end of the data: every read after that fails and leaves `ok` false.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : at(data), end(data + size) {}
  bool ok = true;
  bool AtEnd() const { return at == end; }
  uint8_t U8() { return Value<uint8_t>(); }
  uint16_t U16() { return Value<uint16_t>(); }
  uint32_t U32() { return Value<uint32_t>(); }
  uint64_t U64() { return Value<uint64_t>(); }
  float F32() { return Value<float>(); }
  uint64_t Var() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = U8();
      if (!ok) return 0;
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    ok = false;  // longer than any 64-bit number
    return 0;
  }
  int64_t SignedVar() {
    const uint64_t v = Var();
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }
  std::string Str() {
    const uint64_t n = Var();
    // The length is compared with what is left before the string is built, so a damaged one
    // neither allocates nor reads past the end.
    if (!ok || n > Left()) {
      ok = false;
      return {};
    }
    std::string s(reinterpret_cast<const char*>(at), static_cast<size_t>(n));
    at += n;
    return s;
  }
  size_t Left() const { return static_cast<size_t>(end - at); }
  /// A count of items of at least `minBytes` each, refused when the data cannot hold them
  /// (so a damaged count never asks for gigabytes).
  size_t Count(size_t minBytes) {
    const uint64_t n = Var();
    // Dividing the remaining bytes, rather than multiplying `n`, cannot overflow however large the
    // count is.
    if (!ok || n > Left() / (minBytes ? minBytes : 1)) {
      ok = false;
      return 0;
    }
    return static_cast<size_t>(n);
  }

 private:
  template <class T>
  T Value() {
    T v{};
    Raw(&v, sizeof v);
    return v;
  }
  void Raw(void* p, size_t n) {
    // A failed read copies nothing, so Value returns zero and callers may carry on until they next
    // test `ok`.
    if (!ok || Left() < n) {
      ok = false;
      return;
    }
    std::memcpy(p, at, n);
    at += n;
  }
  const uint8_t* at;
  const uint8_t* end;
};

// Built once, on first use. Entry n is the result of passing byte n through the eight bitwise
// steps, which lets Crc32 do one lookup per byte.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// The clamp keeps the cast inside int32_t: 1.234 m gives 123, and anything beyond 20,000 km stops
// at the limit. A NaN also ends at the upper limit, because fmin returns its other argument.
int32_t Centimetres(float metres) {
  const double cm = std::round(static_cast<double>(metres) * 100.0);
  return static_cast<int32_t>(std::fmax(-2.0e9, std::fmin(2.0e9, cm)));
}

int16_t QuatPart(float v) { return static_cast<int16_t>(std::lround(std::fmax(-1.f, std::fmin(1.f, v)) * 32767.f)); }

}  // namespace

// NaN and infinities count as no input; the rest is clamped, so -32768 never occurs. 0.5 becomes
// 16384, which InputValue turns back into about 0.500015.
int16_t QuantizeInput(float value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int16_t>(std::lround(std::fmax(-1.f, std::fmin(1.f, value)) * 32767.f));
}

float InputValue(int16_t stored) { return static_cast<float>(stored) / 32767.f; }

uint32_t Crc32(const uint8_t* data, size_t size) {
  const auto& table = CrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Mixes the floats' raw bytes, low byte first, so even 0.0 and -0.0 hash differently. Tapes store
// these hashes, so changing the constants or the order of the 13 values would make old tapes seem
// to diverge.
uint64_t HashCarState(const cc::Vec3& position, const cc::Quat& rotation, const cc::Vec3& velocity,
                      const cc::Vec3& angularVelocity) {
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      uint32_t bits = 0;
      std::memcpy(&bits, &values[i], 4);
      for (int b = 0; b < 4; ++b) hash = (hash ^ ((bits >> (8 * b)) & 0xff)) * 1099511628211ull;
    }
  };
  const float state[13] = {position.x, position.y, position.z, rotation.w, rotation.x, rotation.y, rotation.z,
                           velocity.x, velocity.y, velocity.z, angularVelocity.x, angularVelocity.y, angularVelocity.z};
  mix(state, 13);
  return hash;
}

std::vector<uint8_t> EncodeTape(const RunTape& tape) {
  Writer w;
  w.bytes.insert(w.bytes.end(), kMagic, kMagic + 4);
  w.U16(kTapeFormat);
  w.U32(0);  // the whole file's length, filled in below
  w.Str(tape.gameVersion);
  w.SignedVar(tape.scene);
  w.Str(tape.mode);
  w.SignedVar(tape.stuntMode);
  w.SignedVar(tape.carNumber);
  w.Str(tape.carName);
  w.SignedVar(tape.recordedAt);
  w.U8(static_cast<uint8_t>(tape.outcome));
  w.F32(tape.seconds);
  w.SignedVar(tape.coins);
  w.Var(tape.worldValues.size());
  for (const TapeWorldValue& v : tape.worldValues) {
    w.Str(v.key);
    w.SignedVar(v.value);
  }

  // Inputs: a run of unchanged steps, then one changed step (mask + deltas); the steps
  // after the last change are implied by the count.
  w.Var(tape.steps.size());
  // Starts as a default StepInput, as `current` does in DecodeTape. Two default steps followed by
  // two at full accelerator are stored as count 4, run 2, mask 1, delta 32767, closing run 1.
  StepInput previous;
  uint64_t unchanged = 0;
  for (const StepInput& step : tape.steps) {
    if (step == previous) {
      ++unchanged;
      continue;
    }
    uint8_t mask = Switches(step) != Switches(previous) ? kSwitchesBit : 0;
    for (int i = 0; i < kChannels; ++i)
      if (ChannelOf(step, i) != ChannelOf(previous, i)) mask |= static_cast<uint8_t>(1u << i);
    w.Var(unchanged);
    w.U8(mask);
    // Widened before subtracting, since a swing from -32767 to 32767 is 65534 and does not fit in
    // int16_t.
    for (int i = 0; i < kChannels; ++i)
      if (mask & (1u << i)) w.SignedVar(static_cast<int64_t>(ChannelOf(step, i)) - ChannelOf(previous, i));
    if (mask & kSwitchesBit) w.U8(Switches(step));
    previous = step;
    unchanged = 0;
  }
  // Written even when zero, because the decoder expects a run after the last changed step.
  w.Var(unchanged);

  w.Var(tape.presses.size());
  uint32_t lastStep = 0;
  for (const TapePress& p : tape.presses) {
    w.Var(p.step - lastStep);  // presses are kept in step order
    w.U8(static_cast<uint8_t>(p.press));
    lastStep = p.step;
  }

  w.Var(tape.hashes.size());
  for (uint64_t h : tape.hashes) w.U64(h);

  w.Var(tape.poses.size());
  int32_t last[3] = {0, 0, 0};
  for (const TapePose& pose : tape.poses) {
    const int32_t now[3] = {Centimetres(pose.position.x), Centimetres(pose.position.y), Centimetres(pose.position.z)};
    // Deltas are taken between rounded centimetres, not between the floats, so rounding errors do
    // not add up along the tape.
    for (int i = 0; i < 3; ++i) w.SignedVar(static_cast<int64_t>(now[i]) - last[i]);
    for (int i = 0; i < 3; ++i) last[i] = now[i];
    const cc::Quat q = glm::normalize(pose.rotation);
    w.U16(static_cast<uint16_t>(QuatPart(q.w)));
    w.U16(static_cast<uint16_t>(QuatPart(q.x)));
    w.U16(static_cast<uint16_t>(QuatPart(q.y)));
    w.U16(static_cast<uint16_t>(QuatPart(q.z)));
  }

  // The 4 added bytes are the checksum still to come. Offset 6 lies past the magic and the format,
  // and the length must be in place before the CRC is taken, because the CRC covers it.
  const uint32_t length = static_cast<uint32_t>(w.bytes.size() + 4);
  std::memcpy(w.bytes.data() + 6, &length, 4);
  w.U32(Crc32(w.bytes.data(), w.bytes.size()));
  return std::move(w.bytes);
}

TapeReadResult DecodeTape(const std::vector<uint8_t>& bytes, RunTape& tape, int expectedScene) {
  auto refuse = [](TapeError error, std::string detail) { return TapeReadResult{error, std::move(detail)}; };
  if (bytes.size() > kMaxTapeBytes) return refuse(TapeError::NotATape, "the file is far too big to be a tape");
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    // A file cut off inside the magic is a truncated tape; anything else is not a tape.
    if (!bytes.empty() && bytes.size() < 4 && std::memcmp(bytes.data(), kMagic, bytes.size()) == 0)
      return refuse(TapeError::Truncated, "the file is cut short");
    return refuse(TapeError::NotATape, "the file is not a replay tape");
  }
  Reader r(bytes.data(), bytes.size());
  r.U32();
  const uint16_t format = r.U16();
  if (!r.ok) return refuse(TapeError::Truncated, "the file is cut short");
  // Tested before length and checksum, so a newer tape is reported as such whatever the rest of it
  // looks like.
  if (format > kTapeFormat)
    return refuse(TapeError::NewerFormat, "it was written by a newer game (tape format " + std::to_string(format) +
                                              ", this game reads up to " + std::to_string(kTapeFormat) + ")");
  if (format == 0) return refuse(TapeError::Corrupt, "the file is damaged (format 0)");
  const uint32_t length = r.U32();
  if (!r.ok || bytes.size() < length) return refuse(TapeError::Truncated, "the file is cut short");
  // 14 is the 10-byte header plus the 4-byte checksum; a smaller size would make the `bytes.size()
  // - 14` below wrap around.
  if (bytes.size() > length || length < 14) return refuse(TapeError::Corrupt, "the file is damaged (its length does not match)");
  uint32_t stored = 0;
  std::memcpy(&stored, bytes.data() + bytes.size() - 4, 4);
  if (Crc32(bytes.data(), bytes.size() - 4) != stored)
    return refuse(TapeError::Corrupt, "the file is damaged (its checksum does not match)");

  RunTape t;
  t.format = format;
  // Starts after the header and stops before the checksum, so AtEnd means that exactly the body
  // was consumed.
  Reader body(bytes.data() + 10, bytes.size() - 14);
  t.gameVersion = body.Str();
  t.scene = static_cast<int>(body.SignedVar());
  t.mode = body.Str();
  t.stuntMode = static_cast<int>(body.SignedVar());
  t.carNumber = static_cast<int>(body.SignedVar());
  t.carName = body.Str();
  t.recordedAt = body.SignedVar();
  const uint8_t outcome = body.U8();
  // An unknown outcome becomes None instead of refusing the tape.
  t.outcome = outcome <= 2 ? static_cast<flow::RunOutcome>(outcome) : flow::RunOutcome::None;
  t.seconds = body.F32();
  t.coins = static_cast<int>(body.SignedVar());
  // Format 1 goes straight on to the steps; reading this section there would take the step count
  // for a value count.
  if (format >= 2) {
    const size_t valueCount = body.Count(2);
    for (size_t i = 0; body.ok && i < valueCount; ++i) {
      TapeWorldValue v;
      v.key = body.Str();
      v.value = static_cast<int>(body.SignedVar());
      t.worldValues.push_back(std::move(v));
    }
  }

  // Count cannot bound this number, because a run of thousands of unchanged steps takes only two
  // or three bytes. The limit below is 4,320,000 steps.
  const uint64_t stepCount = body.Var();
  // A step is at most a run byte; anything beyond a day of steps is not a real count.
  if (body.ok && stepCount > 50ull * 86400ull) body.ok = false;
  if (body.ok) t.steps.reserve(static_cast<size_t>(stepCount));
  StepInput current;
  // Runs and changed steps alternate, and a run closes the list (it may be empty).
  bool closed = false;
  while (body.ok && !closed) {
    const uint64_t unchanged = body.Var();
    // `steps` never outgrows `stepCount`, so the subtraction cannot wrap, and the insert below
    // stays within the declared count.
    if (!body.ok || unchanged > stepCount - t.steps.size()) {
      body.ok = false;
      break;
    }
    t.steps.insert(t.steps.end(), static_cast<size_t>(unchanged), current);
    // When the last step is a changed one, the loop comes round once more to read the empty
    // closing run.
    if (t.steps.size() == stepCount) {
      closed = true;
      break;
    }
    const uint8_t mask = body.U8();
    for (int i = 0; i < kChannels; ++i) {
      if (!(mask & (1u << i))) continue;
      const int64_t v = ChannelOf(current, i) + body.SignedVar();
      if (v < -32767 || v > 32767) body.ok = false;
      *Channel(current, i) = static_cast<int16_t>(v);
    }
    if (mask & kSwitchesBit) {
      const uint8_t switches = body.U8();
      if (switches > 7) body.ok = false;
      current.boost = switches & 1;
      current.brakeIsReverse = switches & 2;
      current.automatic = switches & 4;
    }
    t.steps.push_back(current);
  }

  const size_t pressCount = body.Count(2);
  uint32_t step = 0;
  for (size_t i = 0; body.ok && i < pressCount; ++i) {
    step += static_cast<uint32_t>(body.Var());
    const uint8_t kind = body.U8();
    if (kind < 1 || kind > flow::kLastRunPress) body.ok = false;
    t.presses.push_back({step, static_cast<flow::RunPress>(kind)});
  }
  const size_t hashCount = body.Count(8);
  for (size_t i = 0; body.ok && i < hashCount; ++i) t.hashes.push_back(body.U64());
  // A pose takes at least 11 bytes: three one-byte deltas and four two-byte quaternion parts.
  const size_t poseCount = body.Count(11);
  int64_t at[3] = {0, 0, 0};
  for (size_t i = 0; body.ok && i < poseCount; ++i) {
    for (int k = 0; k < 3; ++k) at[k] += body.SignedVar();
    TapePose pose;
    pose.position = {static_cast<float>(at[0]) / 100.f, static_cast<float>(at[1]) / 100.f,
                     static_cast<float>(at[2]) / 100.f};
    float q[4];
    for (float& part : q) part = static_cast<float>(static_cast<int16_t>(body.U16())) / 32767.f;
    // Rounding each part to 16 bits leaves the length slightly off one, so it is normalized again.
    pose.rotation = glm::normalize(cc::Quat{q[0], q[1], q[2], q[3]});
    t.poses.push_back(pose);
  }
  // The one place where failures in the body are reported; leftover bytes count as damage too.
  if (!body.ok || !body.AtEnd()) return refuse(TapeError::Corrupt, "the file is damaged (its contents do not add up)");
  if (expectedScene >= 0 && t.scene != expectedScene)
    return refuse(TapeError::OtherLevel, "it is a tape of another level (scene " + std::to_string(t.scene) + ", not " +
                                             std::to_string(expectedScene) + ")");
  // The caller's tape is replaced only here, so a refused file leaves it unchanged.
  tape = std::move(t);
  return {};
}

}  // namespace replay
