// The settings file: round trip, atomic replacement, and damaged or foreign files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "promo/vep/VEP_Ads.h"
#include "promo/vep/VEP_FileFormat.h"
#include "support/ScratchMount.h"

namespace promo_test {
namespace {

using cc::LogLevel;
using Bytes = std::vector<uint8_t>;

// A record holding the values most likely to break a file format: empty and non-ASCII texts,
// repeated list entries, an empty list and a name with a zero byte inside.
vep::VEP_Data RichData() {
  vep::VEP_Data d;
  int i = 0;
  // Each field gets its own name plus a running number, the first one ending in "-0" and the next
  // in "-1". If reading or writing crosses two fields, the records no longer compare equal.
  for (const auto& [name, field] : vep::RemoteSettings_VEP::kFields)
    d.remoteSettings_VEP.*field = std::string(name) + "-" + std::to_string(i++);
  d.remoteSettings_VEP.admobIOSNative = "";  // empty texts survive too
  // Eight characters but eleven bytes in UTF-8, so a length counted in characters would cut the
  // text short. It is set after the loop so that the loop cannot overwrite it.
  d.remoteSettings_VEP.creativeGroup = "Gr\xc3\xbcppe \xe2\x98\x85";
  d.creativeGroup.appNames_GP = {"Zeta", "Alpha", "Alpha", "Mid"};  // order and repeats kept
  d.creativeGroup.appNames_IOS = {};
  // The explicit length 10 in the third entry keeps the zero byte and the text after it. Without
  // it the string would end at "Nul".
  d.appsList.gameList = {
      {"Zeta", "https://play.example/zeta", "https://apps.example/zeta",
       {"https://img.example/z1.png", "https://img.example/z0.png"}},
      {"Alpha", "", "", {}},
      {std::string("Nul\0inside", 10), "p", "a", {"x"}},
  };
  return d;
}

// A minimal writer for hand-made files, independent of the game's encoder.
struct FileBuilder {
  // The signature takes bytes 0 to 7. Callers must write the version next with U32(1), which puts
  // its low byte at index 8.
  Bytes bytes{'C', 'C', 'V', 'E', 'P', 'S', 'E', 'T'};
  // Writes the low byte first whatever the machine's byte order: 1000 is 0x3E8 and becomes E8 03
  // 00 00.
  FileBuilder& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  // A byte count followed by the bytes, with no type tag and no terminator. Class and field names
  // are written this way: "ab" gives 02 00 00 00 61 62.
  FileBuilder& Raw(const std::string& s) {
    U32(static_cast<uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  // Writes the type byte alone, so that a case can follow it with a length that does not match the
  // data.
  FileBuilder& Tag(uint8_t tag) {
    bytes.push_back(tag);
    return *this;
  }
  // A text value is tag 1 followed by the same length and bytes as a name.
  FileBuilder& Str(const std::string& s) { return Tag(1).Raw(s); }
  // Writes just the header of a list. The caller has to append as many tagged values as it
  // promised; nothing here checks that, which is how the broken counts below are made.
  FileBuilder& List(uint32_t count) {
    bytes.push_back(2);
    return U32(count);
  }
  // Writes the header of an object. Each of its fields must follow as Raw(name) and then one
  // tagged value, so nested objects are built by simply going on with the chain.
  FileBuilder& Obj(const std::string& cls, uint32_t fields) {
    bytes.push_back(3);
    Raw(cls);
    return U32(fields);
  }
  // Appends a CRC-32 of everything so far, signature included, low byte first. Hand-made files
  // need a correct one: otherwise they could be refused for their checksum and never reach the
  // check a case is about. The builder's own bytes stay unchanged.
  Bytes Finish() {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
      crc ^= b;
      // Eight shifts per byte, one for each bit. The polynomial is mixed in when the bit shifted
      // out is 1.
      for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    Bytes out = bytes;
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    return out;
  }
};

class VEP_FileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cc::Log::SetConsole(false);
    dir = std::filesystem::temp_directory_path() / ("cc_vepfile_" + std::to_string(getpid()));
    // The process id keeps test processes running side by side apart, but ids are reused, so
    // whatever an earlier process left in the folder is cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Must come before the first save or read, because the settings file's path is built from this
    // folder.
    cc::Application::SetPersistentDataPath(dir.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Puts bytes in place without the game's encoder. The old content is cut off first so that a
  // shorter case keeps no tail of a longer one, and the stream closes on return, before anything
  // reads the file.
  void WriteFile(const Bytes& bytes) {
    std::ofstream out(dir / "VEP_SettingsFile.vep", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path dir;
};

TEST_F(VEP_FileStoreTest, RoundTripIsEqualInEveryField) {
  // The default record covers empty texts and lists. Being saved second, it also has to replace a
  // larger file completely.
  for (const vep::VEP_Data& data : {RichData(), vep::VEP_Data{}}) {
    ASSERT_TRUE(vep::VEP_Ads::SaveVEP_DataFile(data));
    EXPECT_EQ(vep::VEP_Ads::FilePath(), dir.string() + "/VEP_SettingsFile.vep");
    EXPECT_TRUE(std::filesystem::exists(dir / "VEP_SettingsFile.vep"));
    EXPECT_FALSE(std::filesystem::exists(dir / "VEP_SettingsFile.vep.tmp"));
    std::optional<vep::VEP_Data> back = vep::VEP_Ads::GetData();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, data);
    EXPECT_EQ(back->creativeGroup.appNames_GP, data.creativeGroup.appNames_GP);
  }
}

TEST_F(VEP_FileStoreTest, TheFileRecordsClassAndFieldNames) {
  Bytes bytes = vep::EncodeVEP_Data(RichData());
  // Built from iterators, so the zero bytes in the file do not end the text before the search.
  std::string text(bytes.begin(), bytes.end());
  for (const char* name : {"VEP_Data", "remoteSettings_VEP", "RemoteSettings_VEP", "appsList",
                           "AppsList", "gameList", "AppData_Struct", "playStoreLink",
                           "appStoreLink", "imageUrls", "creativeGroup", "CreativeGroup",
                           "appNames_GP", "appNames_IOS", "admobGPInterstitial", "uAdsGPGameID"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
}

TEST_F(VEP_FileStoreTest, NoFileIsAbsentWithoutAnError) {
  cc::Log::Capture log;
  EXPECT_FALSE(vep::VEP_Ads::GetData());
  // An empty search text matches every line, so this counts all errors. A missing file is the
  // normal first-run state and must stay quiet.
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST_F(VEP_FileStoreTest, EveryTruncationAndEverySingleBitFlipReadsAsAbsent) {
  Bytes good = vep::EncodeVEP_Data(RichData());
  std::string why;
  // Runs from 0 to one byte short of the full length, so the complete file is never among the
  // lengths expected to fail.
  for (size_t n = 0; n < good.size(); ++n)
    ASSERT_FALSE(vep::DecodeVEP_Data(std::span(good).first(n), &why)) << "length " << n;
  // A CRC-32 catches any single flipped bit, including one in the four checksum bytes themselves.
  // Flips inside lengths and counts must not lead the reader past the end of the data either.
  for (size_t i = 0; i < good.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      Bytes bad = good;
      bad[i] ^= static_cast<uint8_t>(1 << bit);
      ASSERT_FALSE(vep::DecodeVEP_Data(bad, &why)) << "byte " << i << " bit " << bit;
    }
}

TEST_F(VEP_FileStoreTest, DamagedOrForeignFilesReadAsAbsentWithAnErrorLine) {
  Bytes good = vep::EncodeVEP_Data(RichData());
  Bytes versionTwo = good;
  // Byte 8 is the low byte of the version, straight after the eight signature bytes.
  versionTwo[8] = 2;
  Bytes huge(4096, 0xAB);
  // The cases go from files with no valid signature to files with a correct signature and checksum
  // but a wrong structure. In the latter the counts lie: a list claims 4294967280 items with none
  // behind it, and a text claims 1000 bytes with just the checksum left. Neither number may be
  // used to reserve memory or move forward unchecked.
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"truncated", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}},
      {"png", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'}},
      {"garbage", huge},
      {"other version", versionTwo},
      {"other class", FileBuilder().U32(1).Obj("SaveGame", 0).Finish()},
      {"a text at the top", FileBuilder().U32(1).Str("VEP_Data").Finish()},
      {"list count past the end", FileBuilder().U32(1).Obj("VEP_Data", 1).Raw("appsList")
                                       .Obj("AppsList", 1).Raw("gameList").List(0xFFFFFFF0u).Finish()},
      {"text length past the end", FileBuilder().U32(1).Obj("VEP_Data", 1).Raw("remoteSettings_VEP")
                                        .Obj("RemoteSettings_VEP", 1).Raw("admobGPAppID")
                                        .Tag(1).U32(1000).Finish()},
      {"field of the wrong type", FileBuilder().U32(1).Obj("VEP_Data", 1).Raw("creativeGroup")
                                       .Obj("CreativeGroup", 1).Raw("appNames_GP").Str("x").Finish()},
      {"list item of the wrong class", FileBuilder().U32(1).Obj("VEP_Data", 1).Raw("appsList")
                                            .Obj("AppsList", 1).Raw("gameList").List(1)
                                            .Obj("Car", 0).Finish()},
      {"unknown value type", FileBuilder().U32(1).Obj("VEP_Data", 1).Raw("appsList").U32(0x09).Finish()},
      {"bytes after the data", [] {
         // The object declares zero fields, so it is complete before the text starts. The checksum
         // covers the text too, which leaves the surplus itself as the reason to refuse.
         FileBuilder b;
         b.U32(1).Obj("VEP_Data", 0).Str("extra");
         return b.Finish();
       }()},
  };
  for (const Case& c : cases) {
    WriteFile(c.bytes);
    cc::Log::Capture log;
    EXPECT_FALSE(vep::VEP_Ads::GetData()) << c.name;
    // Whatever the damage, one read gives exactly one error line. The search text is the part the
    // different messages have in common.
    EXPECT_EQ(log.Count(LogLevel::Error, "settings file"), 1) << c.name;
  }
}

TEST_F(VEP_FileStoreTest, NestingBeyondAnyRealFileIsRefused) {
  FileBuilder b;
  b.U32(1).Obj("VEP_Data", 1).Raw("appsList");
  // Each level costs five bytes, so a file of about 500 KB with correct counts and checksum nests
  // 100000 deep. A reader that calls itself for each level without a limit would run out of stack.
  for (int i = 0; i < 100000; ++i) b.List(1);
  b.Str("deep");
  std::string why;
  EXPECT_FALSE(vep::DecodeVEP_Data(b.Finish(), &why));
  EXPECT_NE(why.find("nested"), std::string::npos) << why;
}

TEST_F(VEP_FileStoreTest, UnknownFieldsAreSkippedAndMissingOnesStayEmpty) {
  // Both field counts include the unknown entry. The reader has to consume the whole value of
  // futureField, a list of two texts, or it would take the middle of that list for the next field
  // name.
  Bytes bytes = FileBuilder()
                    .U32(1)
                    .Obj("VEP_Data", 2)
                    .Raw("futureField").List(2).Str("a").Str("b")
                    .Raw("remoteSettings_VEP").Obj("RemoteSettings_VEP", 2)
                    .Raw("admobGPAppID").Str("gp-app")
                    .Raw("admobGPNewFormat").Str("later")
                    .Finish();
  std::string why;
  std::optional<vep::VEP_Data> data = vep::DecodeVEP_Data(bytes, &why);
  ASSERT_TRUE(data) << why;
  EXPECT_EQ(data->remoteSettings_VEP.admobGPAppID, "gp-app");
  EXPECT_TRUE(data->appsList.gameList.empty());
  EXPECT_TRUE(data->creativeGroup.appNames_GP.empty());
}

TEST_F(VEP_FileStoreTest, AFailedWriteKeepsThePreviousFile) {
  vep::VEP_Data previous = RichData();
  ASSERT_TRUE(vep::VEP_Ads::SaveVEP_DataFile(previous));
  // A folder at the temporary path cannot be opened for writing, which makes the save fail before
  // it touches the real file.
  std::filesystem::create_directories(dir / "VEP_SettingsFile.vep.tmp");
  cc::Log::Capture log;
  // Saves an empty record over a full one, so that any partial overwrite would show in the
  // comparison below.
  EXPECT_FALSE(vep::VEP_Ads::SaveVEP_DataFile(vep::VEP_Data{}));
  EXPECT_EQ(log.Count(LogLevel::Error, "Could not write the settings file"), 1);
  std::optional<vep::VEP_Data> back = vep::VEP_Ads::GetData();
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, previous);
}

TEST_F(VEP_FileStoreTest, ALeftoverTemporaryFileFromACrashDoesNotMatter) {
  ASSERT_TRUE(vep::VEP_Ads::SaveVEP_DataFile(RichData()));
  {
    // The inner braces close the stream, so the leftover is complete on disk before the next read.
    std::ofstream stale(dir / "VEP_SettingsFile.vep.tmp");
    stale << "half a file";
  }
  EXPECT_EQ(vep::VEP_Ads::GetData(), RichData()) << "the real file is untouched by the leftover";
  vep::VEP_Data next;
  next.remoteSettings_VEP.admobGPAppID = "next";
  // The next save has to overwrite the leftover; old bytes mixed into the new file would break the
  // comparison that follows.
  ASSERT_TRUE(vep::VEP_Ads::SaveVEP_DataFile(next));
  EXPECT_EQ(vep::VEP_Ads::GetData(), next);
}

TEST_F(VEP_FileStoreTest, AFolderInPlaceOfTheFileReadsAsAbsent) {
  std::filesystem::create_directories(dir / "VEP_SettingsFile.vep");
  cc::Log::Capture log;
  // Unlike a missing file, something is there but cannot be read, so the result is the same but an
  // error line is expected.
  EXPECT_FALSE(vep::VEP_Ads::GetData());
  EXPECT_EQ(log.Count(LogLevel::Error, "Could not read the settings file"), 1);
}

// A FIFO where the settings file or its temporary file goes: reading would block until a
// writer came and writing until a reader came. Neither may hold the game; the FIFO is left
// alone and the game goes on without the file.
TEST_F(VEP_FileStoreTest, AFifoInPlaceOfTheFileNeverBlocks) {
  struct Case {
    const char* name;
    const char* fifo;
    bool save;  // else read
  } cases[] = {
      {"reading the settings file", "VEP_SettingsFile.vep", false},
      {"writing the temporary file", "VEP_SettingsFile.vep.tmp", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // mkfifo fails when the path already exists, so each case starts from an empty folder.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_EQ(mkfifo((dir / c.fifo).c_str(), 0644), 0);
    // The time limit turns a blocked open into a failed result instead of hanging the whole test
    // run.
    cc::test::ChildResult result = cc::test::RunWithin(std::chrono::seconds(10), [&] {
      cc::Log::Capture log;
      if (c.save)
        EXPECT_FALSE(vep::VEP_Ads::SaveVEP_DataFile(RichData()));
      else
        EXPECT_FALSE(vep::VEP_Ads::GetData());
      // This wording is shared by the read and the write message, so one check serves both cases.
      EXPECT_EQ(log.Count(LogLevel::Error, "the settings file"), 1);
    });
    EXPECT_EQ(result, cc::test::ChildResult::Passed) << cc::test::Describe(result);
  }
}

}  // namespace
}  // namespace promo_test
