#pragma once
// The persistent key-value store that holds all of the player's progress: typed values
// (32-bit int, 32-bit float, UTF-8 string) under string keys, kept in "prefs.sqlite" in
// the data folder.
//
// Every set is written through to SQLite before it returns (WAL journal,
// synchronous=NORMAL), so a value that was set survives a crash or a kill of the process.
// All values are also held in memory (loaded at Open). Each read asks SQLite whether another
// process (the prefs command next to a running game) changed the file since; only then is
// the cache loaded again, so a read costs one small query and never allocates.
//
// Types are per key: a key has the type of its last set. A read of another type (GetFloat
// of an int key, GetString of a float key, ...) returns that read's default, exactly as if
// the key were absent; HasKey and TypeOf still report the key.
//
// A read never writes: when the key is absent the default is returned and the store is
// left as it was. Reads without a default return 0, 0.0f or "".
//
// While no store file is open (before Open, when Open failed, after Close) the values live
// in memory only, for the rest of the run; Close drops them, so reads then return defaults.
// A store in a folder the game may not write to is opened read-only: the saved progress
// loads, one error line says it will not be saved, and sets stay in memory.
//
// SetInt, SetFloat and SetString never fail for the caller: a write that does not reach the
// file logs one error line (one per run of failures) and the value stays in memory. Code
// that must know whether a value is on disk uses WriteInt, WriteFloat and WriteString.
//
// A damaged store file is moved aside (prefs.sqlite.damaged-<unix time>, with its -wal and
// -shm files) with one error line in the log, and a fresh store is started.
//
// Meant for the main thread. Calls are serialised internally, so a stray call from another
// thread is safe but waits for the one in progress.
#include <string>
#include <vector>

namespace cc::PlayerPrefs {

enum class ValueType { None, Int, Float, String };

/// Why a write did not reach the store file.
enum class WriteError {
  None,
  DiskFull,  // no space left (SQLite's "disk I/O error" on a full disk counts here)
  ReadOnly,  // the file or its folder may not be written
  Locked,    // another process held the store for longer than the busy timeout
  Damaged,   // the file turned out to be damaged
  NoStore,   // no store file is open: the value lives in memory only
  Other,     // any other failure; `detail` says which
};

/// The outcome of a write. Cheap on success: nothing is allocated.
struct [[nodiscard]] WriteResult {
  WriteError error = WriteError::None;
  /// SQLite's own message on failure ("database or disk is full"), else empty.
  std::string detail;
  bool Ok() const { return error == WriteError::None; }
};

/// The cause in a few words for a person: "the disk is full", "the store is read-only", ...
const char* Describe(WriteError error);

/// Name of the store file inside the data folder.
inline constexpr const char* kFileName = "prefs.sqlite";

/// Opens (creating the folder and the file if needed) "prefs.sqlite" in `folder`, closing
/// any store open before. Returns false and logs an error when it cannot; the game then
/// runs on an in-memory store. A damaged file is moved aside and a fresh store opened
/// (that counts as success).
bool Open(const std::string& folder);
/// Why the last Open returned false, in a few words with SQLite's own after them ("the disk
/// is full (database or disk is full)"); empty after an Open that succeeded.
std::string OpenProblem();
/// Checkpoints and closes the store file and drops every value; reads then return defaults.
void Close();
/// True while a store file is open (false for the in-memory fallback).
bool IsOpen();
/// True while the open store file is read-only (its folder or the file may not be written).
bool IsReadOnly();

/// The int under `key`, or `defaultValue` when it is absent or not an int.
int GetInt(const std::string& key, int defaultValue = 0);
/// The float under `key`, or `defaultValue` when it is absent or not a float.
float GetFloat(const std::string& key, float defaultValue = 0.0f);
/// The string under `key`, or `defaultValue` when it is absent or not a string.
std::string GetString(const std::string& key, const std::string& defaultValue = "");

/// Sets `key` to an int (replacing a value of any type); on disk when it returns, else
/// logged and kept in memory.
void SetInt(const std::string& key, int value);
/// Sets `key` to a float, kept exactly (a NaN reads back as a NaN); on disk when it returns,
/// else logged and kept in memory.
void SetFloat(const std::string& key, float value);
/// Sets `key` to a UTF-8 string; on disk when it returns, else logged and kept in memory.
void SetString(const std::string& key, const std::string& value);

/// SetInt that hands back whether the value reached the file (it is in memory either way).
WriteResult WriteInt(const std::string& key, int value);
/// SetFloat that hands back whether the value reached the file.
WriteResult WriteFloat(const std::string& key, float value);
/// SetString that hands back whether the value reached the file.
WriteResult WriteString(const std::string& key, const std::string& value);

/// True when `key` holds a value of any type.
bool HasKey(const std::string& key);
/// The type of the value under `key`, None when absent.
ValueType TypeOf(const std::string& key);
/// Removes `key` (nothing happens when it is absent).
void DeleteKey(const std::string& key);
/// Removes every key.
void DeleteAll();
/// DeleteAll that hands back whether the file was emptied.
WriteResult EraseAll();

/// Explicit save: a WAL checkpoint into the main file. Every set is already durable.
void Save();
/// Every key, sorted by byte order.
std::vector<std::string> Keys();

}  // namespace cc::PlayerPrefs
