#pragma once
// The entry functions of the fuzz targets (scripts/fuzz.sh builds each with
// libFuzzer; tests/fuzz/FuzzCorpus_test.cpp feeds them every file of the
// corpora in the normal suite). Each takes any bytes and returns what it found
// wrong with how our code read them, empty when nothing; a crash, a sanitizer's
// report or a failed check is a finding too.

#include <cstddef>
#include <cstdint>
#include <string>

namespace lv::fuzz {

// Script text: every line split into words, the words quoted again and split
// back to the same words, numbers read, argument counts checked.
std::string scriptSyntax(const uint8_t* data, size_t size);

// A preferences file: the store loads it (or sets it aside), every key is read
// through every typed getter, the store is dumped, and a store that loaded the
// file writes it back; what it wrote loads, and written once more it keeps its
// keys.
std::string preferences(const uint8_t* data, size_t size);

// Archive bytes: decoded with every set of allowed classes; what decodes is
// archived again and decodes to the same value.
std::string keyedArchive(const uint8_t* data, size_t size);

}  // namespace lv::fuzz
