#pragma once
// The persistent key-value store that holds all of the player's progress: typed values
// (32-bit int, 32-bit float, UTF-8 string) under string keys, kept in "prefs.sqlite" in
// the data folder.
//
// Every set is written through to SQLite before it returns (WAL journal,
// synchronous=NORMAL), so a value that was set survives a crash or a kill of the process.
// All values are also held in memory (loaded at Open), so reads never touch the disk.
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

/// Name of the store file inside the data folder.
inline constexpr const char* kFileName = "prefs.sqlite";

/// Opens (creating the folder and the file if needed) "prefs.sqlite" in `folder`, closing
/// any store open before. Returns false and logs an error when it cannot; the game then
/// runs on an in-memory store. A damaged file is moved aside and a fresh store opened
/// (that counts as success).
bool Open(const std::string& folder);
/// Checkpoints and closes the store file and drops every value; reads then return defaults.
void Close();
/// True while a store file is open (false for the in-memory fallback).
bool IsOpen();

/// The int under `key`, or `defaultValue` when it is absent or not an int.
int GetInt(const std::string& key, int defaultValue = 0);
/// The float under `key`, or `defaultValue` when it is absent or not a float.
float GetFloat(const std::string& key, float defaultValue = 0.0f);
/// The string under `key`, or `defaultValue` when it is absent or not a string.
std::string GetString(const std::string& key, const std::string& defaultValue = "");

/// Sets `key` to an int (replacing a value of any type); on disk when it returns.
void SetInt(const std::string& key, int value);
/// Sets `key` to a float, kept exactly (a NaN reads back as a NaN); on disk when it returns.
void SetFloat(const std::string& key, float value);
/// Sets `key` to a UTF-8 string; on disk when it returns.
void SetString(const std::string& key, const std::string& value);

/// True when `key` holds a value of any type.
bool HasKey(const std::string& key);
/// The type of the value under `key`, None when absent.
ValueType TypeOf(const std::string& key);
/// Removes `key` (nothing happens when it is absent).
void DeleteKey(const std::string& key);
/// Removes every key.
void DeleteAll();

/// Explicit save: a WAL checkpoint into the main file. Every set is already durable.
void Save();
/// Every key, sorted by byte order.
std::vector<std::string> Keys();

}  // namespace cc::PlayerPrefs
