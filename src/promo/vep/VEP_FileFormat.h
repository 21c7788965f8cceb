#pragma once
// The byte layout of the settings file: a self-describing binary object graph that records
// every object's class name and every field's name next to its value, so a reader finds
// fields by name (a field it does not know is skipped, a missing one stays empty).
//
//   file    = magic "CCVEPSET", u32 version (1), value, u32 CRC-32 of everything before it
//   value   = 0x01 string | 0x02 list | 0x03 object
//   string  = u32 byte count, UTF-8 bytes
//   list    = u32 count, count values
//   object  = string class name, u32 field count, (string field name, value) per field
//
// Integers are little-endian. The checksum and exact lengths make a damaged, truncated or
// foreign file fail to read instead of yielding half a record.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "promo/vep/VEP_Data.h"

namespace vep {

/// The whole file for `data`.
std::vector<uint8_t> EncodeVEP_Data(const VEP_Data& data);

/// Reads a file written by EncodeVEP_Data. Anything else (damaged, truncated, another
/// program's file, an object graph that is not a VEP_Data) gives nothing and the reason in
/// `error`.
std::optional<VEP_Data> DecodeVEP_Data(std::span<const uint8_t> bytes, std::string* error);

/// The object graph alone, without magic, version and checksum: what DecodeVEP_Data reads
/// once the checksum matched. For the fuzzer, which could not get past the checksum.
std::optional<VEP_Data> DecodeVEP_DataGraph(std::span<const uint8_t> graph, std::string* error);

}  // namespace vep
