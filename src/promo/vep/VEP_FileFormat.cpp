/*
 * Turns a VEP_Data record into the bytes of the settings file and back. Encoding appends magic,
 * version, object graph and checksum to one growing buffer, so the calls must come in file order.
 * Decoding takes two passes: Reader turns the bytes into a tree of Node values, checking lengths
 * against the bytes left, and the Read functions then pick the fields they know by name out of
 * that tree. Trouble in the graph is thrown as a Failure, which DecodeVEP_DataGraph turns into an
 * empty result and a reason.
 */
#include "promo/vep/VEP_FileFormat.h"

#include <array>
#include <cstring>

namespace vep {
namespace {

constexpr char kMagic[8] = {'C', 'C', 'V', 'E', 'P', 'S', 'E', 'T'};
constexpr uint32_t kVersion = 1;
// Magic and version take 8 + 4 = 12 bytes; with the 4-byte checksum, a file under 16 bytes is
// refused before its content is looked at.
constexpr size_t kHeaderSize = sizeof kMagic + 4;
constexpr size_t kTrailerSize = 4;
// VEP_Data > AppsList > list > AppData_Struct > list > string: five levels are used.
constexpr int kMaxDepth = 8;

// These values are stored in the file, so changing one makes existing files unreadable. The fixed
// uint8_t base lets Reader cast any byte to Tag and leave unknown ones to the switch in Value.
enum Tag : uint8_t { kString = 1, kList = 2, kObject = 3 };

// Table-driven CRC-32 with one lookup per byte; the table is built on the first call and kept.
// Starting from all ones makes leading zero bytes count. Empty input gives 0.
uint32_t Crc32(std::span<const uint8_t> bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// ---- Writing ---------------------------------------------------------------------------

class Writer {
 public:
  std::vector<uint8_t> bytes;

  // Lowest byte first on any machine: 258 becomes 02 01 00 00.
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Has no tag in front: it serves class names and field names, where the layout allows nothing
  // but a text, and the inside of a tagged string.
  void RawString(const std::string& s) {
    U32(static_cast<uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  // A text as a value: "ab" becomes 01 02 00 00 00 61 62.
  void String(const std::string& s) {
    bytes.push_back(kString);
    RawString(s);
  }
  void StringList(const std::vector<std::string>& list) {
    bytes.push_back(kList);
    U32(static_cast<uint32_t>(list.size()));
    for (const std::string& s : list) String(s);
  }
  // Nothing marks the end of an object, so the caller must follow with exactly fieldCount pairs of
  // Field and value. With a wrong count the reader would take later bytes for field names or have
  // some left over.
  void BeginObject(const char* className, uint32_t fieldCount) {
    bytes.push_back(kObject);
    RawString(className);
    U32(fieldCount);
  }
  void Field(const char* name) { RawString(name); }
};

// Count and pairs both come from kFields, so a field added there is written and read without a
// change here.
void Write(Writer& w, const RemoteSettings_VEP& r) {
  w.BeginObject("RemoteSettings_VEP", static_cast<uint32_t>(RemoteSettings_VEP::kFields.size()));
  for (const auto& [name, field] : RemoteSettings_VEP::kFields) {
    w.Field(name);
    w.String(r.*field);
  }
}

// The 4 must match the pairs written below. A new field needs a pair here, a higher count and a
// branch in ReadApp.
void Write(Writer& w, const AppData_Struct& a) {
  w.BeginObject("AppData_Struct", 4);
  w.Field("name");
  w.String(a.name);
  w.Field("playStoreLink");
  w.String(a.playStoreLink);
  w.Field("appStoreLink");
  w.String(a.appStoreLink);
  w.Field("imageUrls");
  w.StringList(a.imageUrls);
}

void Write(Writer& w, const AppsList& list) {
  w.BeginObject("AppsList", 1);
  w.Field("gameList");
  w.bytes.push_back(kList);
  w.U32(static_cast<uint32_t>(list.gameList.size()));
  for (const AppData_Struct& a : list.gameList) Write(w, a);
}

void Write(Writer& w, const CreativeGroup& g) {
  w.BeginObject("CreativeGroup", 2);
  w.Field("appNames_GP");
  w.StringList(g.appNames_GP);
  w.Field("appNames_IOS");
  w.StringList(g.appNames_IOS);
}

// ---- Reading: bytes to a generic tree, then the tree to the records ---------------------

struct Node {
  Tag tag = kString;
  std::string text;  // a string's value, an object's class name
  std::vector<Node> items;             // a list's values, an object's field values
  std::vector<std::string> fieldNames;  // an object's field names, one per item
};

struct Failure {
  std::string why;
};

// Walks the bytes once, front to back. Each read checks Left before moving pos, so pos never
// passes the end and the subtraction in Left cannot wrap. It only views the caller's bytes, which
// must outlive it.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : bytes(b) {}

  // Reads one value and, by calling itself with depth + 1, everything inside it. The root is at
  // depth 0 and the deepest text written, an image address, at depth 5. The limit stops a long run
  // of nested lists from using up the stack.
  Node Value(int depth) {
    if (depth > kMaxDepth) throw Failure{"objects are nested too deeply"};
    Node node;
    node.tag = static_cast<Tag>(Byte());
    switch (node.tag) {
      case kString:
        node.text = RawString();
        break;
      case kList: {
        uint32_t count = U32();
        // Every value takes at least one byte: a count beyond the bytes left is damage,
        // and checking it first keeps a bad count from reserving gigabytes.
        if (count > Left()) throw Failure{"a list is longer than the file"};
        node.items.reserve(count);
        for (uint32_t i = 0; i < count; ++i) node.items.push_back(Value(depth + 1));
        break;
      }
      case kObject: {
        node.text = RawString();
        uint32_t count = U32();
        if (count > Left()) throw Failure{"an object has more fields than the file"};
        for (uint32_t i = 0; i < count; ++i) {
          // Name and value are added in pairs, so fieldNames and items stay equally long; the Read
          // functions index both with one i.
          node.fieldNames.push_back(RawString());
          node.items.push_back(Value(depth + 1));
        }
        break;
      }
      default:
        throw Failure{"unknown value type " + std::to_string(static_cast<int>(node.tag))};
    }
    return node;
  }

  size_t Left() const { return bytes.size() - pos; }

 private:
  uint8_t Byte() {
    if (Left() < 1) throw Failure{"the file ends early"};
    return bytes[pos++];
  }
  uint32_t U32() {
    if (Left() < 4) throw Failure{"the file ends early"};
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[pos++]) << (8 * i);
    return v;
  }
  std::string RawString() {
    uint32_t n = U32();
    if (n > Left()) throw Failure{"a text is longer than the file"};
    std::string s(reinterpret_cast<const char*>(bytes.data() + pos), n);
    pos += n;
    return s;
  }

  std::span<const uint8_t> bytes;
  size_t pos = 0;
};

const Node& ExpectObject(const Node& node, const char* className) {
  if (node.tag != kObject || node.text != className)
    throw Failure{std::string("expected an object of class ") + className};
  return node;
}

std::string AsString(const Node& node, const std::string& field) {
  if (node.tag != kString) throw Failure{"field " + field + " is not a text"};
  return node.text;
}

// One item that is not a text fails the whole read; no partial list comes back.
std::vector<std::string> AsStringList(const Node& node, const std::string& field) {
  if (node.tag != kList) throw Failure{"field " + field + " is not a list"};
  std::vector<std::string> out;
  out.reserve(node.items.size());
  for (const Node& item : node.items) out.push_back(AsString(item, field));
  return out;
}

// A name outside kFields matches nothing and is passed over, while a repeated field keeps its last
// value.
RemoteSettings_VEP ReadRemoteSettings(const Node& node) {
  ExpectObject(node, "RemoteSettings_VEP");
  RemoteSettings_VEP r;
  for (size_t i = 0; i < node.items.size(); ++i) {
    const std::string& name = node.fieldNames[i];
    const Node& value = node.items[i];
    for (const auto& [fieldName, field] : RemoteSettings_VEP::kFields)
      if (name == fieldName) r.*field = AsString(value, name);
  }
  return r;
}

AppData_Struct ReadApp(const Node& node) {
  ExpectObject(node, "AppData_Struct");
  AppData_Struct a;
  for (size_t i = 0; i < node.items.size(); ++i) {
    const std::string& name = node.fieldNames[i];
    const Node& value = node.items[i];
    if (name == "name") a.name = AsString(value, name);
    else if (name == "playStoreLink") a.playStoreLink = AsString(value, name);
    else if (name == "appStoreLink") a.appStoreLink = AsString(value, name);
    else if (name == "imageUrls") a.imageUrls = AsStringList(value, name);
  }
  return a;
}

AppsList ReadAppsList(const Node& node) {
  ExpectObject(node, "AppsList");
  AppsList list;
  for (size_t i = 0; i < node.items.size(); ++i) {
    const std::string& name = node.fieldNames[i];
    const Node& value = node.items[i];
    if (name != "gameList") continue;
    if (value.tag != kList) throw Failure{"field gameList is not a list"};
    // A repeated gameList replaces the earlier one instead of adding to it, as repeated fields do
    // in the other records.
    list.gameList.clear();
    for (const Node& item : value.items) list.gameList.push_back(ReadApp(item));
  }
  return list;
}

CreativeGroup ReadCreativeGroup(const Node& node) {
  ExpectObject(node, "CreativeGroup");
  CreativeGroup g;
  for (size_t i = 0; i < node.items.size(); ++i) {
    const std::string& name = node.fieldNames[i];
    const Node& value = node.items[i];
    if (name == "appNames_GP") g.appNames_GP = AsStringList(value, name);
    else if (name == "appNames_IOS") g.appNames_IOS = AsStringList(value, name);
  }
  return g;
}

VEP_Data ReadData(const Node& node) {
  ExpectObject(node, "VEP_Data");
  VEP_Data data;
  for (size_t i = 0; i < node.items.size(); ++i) {
    const std::string& name = node.fieldNames[i];
    const Node& value = node.items[i];
    if (name == "remoteSettings_VEP") data.remoteSettings_VEP = ReadRemoteSettings(value);
    else if (name == "appsList") data.appsList = ReadAppsList(value);
    else if (name == "creativeGroup") data.creativeGroup = ReadCreativeGroup(value);
  }
  return data;
}

// Needs four readable bytes at p and, unlike Reader::U32, does not check for them, so
// DecodeVEP_Data tests the size first.
uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

std::vector<uint8_t> EncodeVEP_Data(const VEP_Data& data) {
  Writer w;
  w.bytes.insert(w.bytes.end(), std::begin(kMagic), std::end(kMagic));
  w.U32(kVersion);
  w.BeginObject("VEP_Data", 3);
  w.Field("remoteSettings_VEP");
  Write(w, data.remoteSettings_VEP);
  w.Field("appsList");
  Write(w, data.appsList);
  w.Field("creativeGroup");
  Write(w, data.creativeGroup);
  // The sum is computed before U32 appends it, so it covers magic, version and graph but not
  // itself.
  w.U32(Crc32(w.bytes));
  // A member of a local object is not moved by a plain return; without std::move the buffer would
  // be copied.
  return std::move(w.bytes);
}

// The size check must come first, since the later steps read at fixed offsets. The version is
// tested before the checksum, so a file of another version is reported as such. A null error is
// allowed; it is written only on failure.
std::optional<VEP_Data> DecodeVEP_Data(std::span<const uint8_t> bytes, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<VEP_Data> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (bytes.size() < kHeaderSize + kTrailerSize) return fail("the file is too short");
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fail("the file is not a settings file");
  uint32_t version = LoadU32(bytes.data() + sizeof kMagic);
  if (version != kVersion) return fail("unknown settings file version " + std::to_string(version));
  std::span<const uint8_t> covered = bytes.first(bytes.size() - kTrailerSize);
  if (Crc32(covered) != LoadU32(bytes.data() + covered.size()))
    return fail("the file is damaged (checksum mismatch)");
  return DecodeVEP_DataGraph(covered.subspan(kHeaderSize), error);
}

// Catches only Failure; other exceptions, such as std::bad_alloc, reach the caller.
std::optional<VEP_Data> DecodeVEP_DataGraph(std::span<const uint8_t> graph, std::string* error) {
  try {
    Reader reader(graph);
    Node root = reader.Value(0);
    // The root value must use up all the bytes, or the counts inside it did not fit the data.
    if (reader.Left() != 0) throw Failure{"the file has bytes after its data"};
    return ReadData(root);
  } catch (const Failure& f) {
    if (error) *error = f.why;
    return std::nullopt;
  }
}

}  // namespace vep
