// SPDX-License-Identifier: Apache-2.0
#include "core/y7_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/builtin.h"
#include "core/scheme_builder.h"
#include "temp_dir.h"

namespace zelta {
namespace {

using testing_support::read_bytes;
using testing_support::TempDir;
using testing_support::write_bytes;

// Header with an empty name table, then the given record bytes.
std::vector<std::uint8_t> file_with_records(const std::vector<std::uint8_t>& records) {
  // Byte 2 is the offset at which the records start, so 4 puts them right after the header, which
  // leaves the name table empty.
  std::vector<std::uint8_t> bytes = {'Y', '7', 4, 0};
  for (std::uint8_t b : records) bytes.push_back(b);
  return bytes;
}

Scheme read(const std::vector<std::uint8_t>& bytes) {
  Scheme s;
  read_scheme_bytes(s, bytes.data(), bytes.size());
  return s;
}

// An end tag of 0 right after the header loads a scheme with no names and no tables. name(0) then
// gives "" instead of failing.
TEST(ReadScheme, HeaderAndEndTagAloneIsAnEmptyScheme) {
  const Scheme s = read(file_with_records({0}));
  EXPECT_EQ(s.status, kLoaded);
  EXPECT_TRUE(s.names.empty());
  EXPECT_TRUE(s.blocks.empty() && s.inputs.empty() && s.outputs.empty());
  EXPECT_EQ(s.name(0), "");
}

// The names "S", "", "X" and "ADD" take 2 + 1 + 2 + 4 = 9 bytes with their zeros. Added to the 4
// header bytes, the records start at 13.
TEST(ReadScheme, DecodesTheDocumentedBlockRecord) {
  std::vector<std::uint8_t> bytes = {'Y', '7', 0, 0};
  for (const char* name : {"S", "", "X", "ADD"}) {
    bytes.insert(bytes.end(), name, name + std::strlen(name) + 1);
  }
  // The record offset is a single byte, so this only works while the header and the names stay
  // below 256 bytes.
  bytes[2] = static_cast<std::uint8_t>(bytes.size());
  // Three blocks so that block 2 exists; the third is the documented record.
  const std::vector<std::uint8_t> block = {0x01, 0x03, 0x00, 0x01, 0x00, 0x14, 0x06,
                                           0x02, 0x00, 0xFF, 0x00, 0x01, 0x02, 0x00};
  for (int i = 0; i < 3; ++i) bytes.insert(bytes.end(), block.begin(), block.end());
  // This input record has to exist because pin 0 reads from input 0; without it the reader would
  // report a dangling source.
  for (std::uint8_t b : {0x02, 0x02, 0x00, 0x01, 0x00, 0x00, 0x02}) bytes.push_back(b);  // input 0
  bytes.push_back(0);

  const Scheme s = read(bytes);
  ASSERT_EQ(s.status, kLoaded);
  ASSERT_EQ(s.blocks.size(), 3u);
  const BlockRec& b = s.blocks[2];
  // type and name are indices into the name table: type resolves to "ADD", and 1 is the empty
  // name.
  EXPECT_EQ(s.name(b.type), "ADD");
  EXPECT_EQ(b.name, 1);
  EXPECT_EQ(b.x, 20);
  EXPECT_EQ(b.y, 6);
  ASSERT_EQ(b.pins.size(), 2u);
  EXPECT_EQ(b.pins[0], (SourceRef{0, kSourceInput, 0}));
  EXPECT_EQ(b.pins[1], (SourceRef{1, 2, 0}));

  // Written back, the record comes out byte for byte.
  const std::vector<std::uint8_t> written = scheme_bytes(s);
  const std::size_t first_record = bytes[2];
  EXPECT_TRUE(std::equal(block.begin(), block.end(), written.begin() + static_cast<long>(first_record)));
}

// One malformed-file case: a label, the file's bytes and the status the reader must set.
struct StatusCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  std::uint16_t status;
};

class ReadSchemeStatus : public testing::TestWithParam<StatusCase> {};

// The label is printed on failure, so that a failing instance can be told apart.
TEST_P(ReadSchemeStatus, RefusesMalformedFiles) {
  EXPECT_EQ(read(GetParam().bytes).status, GetParam().status) << GetParam().what;
}

// The header points past the single name "T" (4 + 2 = 6), followed by count seven-byte input
// records with tag 2 and the end tag.
std::vector<std::uint8_t> many_inputs(int count) {
  std::vector<std::uint8_t> bytes = {'Y', '7', 6, 0, 'T', 0};
  for (int i = 0; i < count; ++i) {
    for (std::uint8_t b : {0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}) bytes.push_back(b);
  }
  bytes.push_back(0);
  return bytes;
}

// Same layout as many_inputs, but with count eight-byte block records that have tag 1.
std::vector<std::uint8_t> many_blocks(int count) {
  std::vector<std::uint8_t> bytes = {'Y', '7', 6, 0, 'T', 0};
  for (int i = 0; i < count; ++i) {
    for (std::uint8_t b : {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}) bytes.push_back(b);
  }
  bytes.push_back(0);
  return bytes;
}

// An empty file fails the magic check, while "Y7" alone passes it and is cut short. The limits sit
// at the edges: 256 inputs and 253 blocks load, and one more of either is refused. The unknown
// tags 6, 128 and 255 each give a status of their own. A missing end tag, a cut record or pin
// list, a name table ending past the data or inside the four header bytes, or an unterminated last
// name count as truncated. References to absent names, blocks, constants, temps or inputs dangle,
// while the unconnected forms still load.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadSchemeStatus,
    testing::Values(
        StatusCase{"second byte not 7", {'Y', '8', 4, 0, 0}, kStatusBadMagic},
        StatusCase{"empty file", {}, kStatusBadMagic}, StatusCase{"header only", {'Y', '7'}, kStatusTruncated},
        StatusCase{"256 inputs", many_inputs(256), kLoaded},
        StatusCase{"257 inputs", many_inputs(257), kStatusTooManyRecords},
        StatusCase{"253 blocks", many_blocks(253), kLoaded},
        StatusCase{"254 blocks", many_blocks(254), kStatusTooManyBlocks},
        StatusCase{"tag 6", file_with_records({6}), 1006}, StatusCase{"tag 255", file_with_records({255}), 999},
        StatusCase{"tag 128", file_with_records({128}), 872},
        StatusCase{"no end tag", file_with_records({}), kStatusTruncated},
        StatusCase{"record cut short", {'Y', '7', 6, 0, 'T', 0, 2, 0, 0, 0}, kStatusTruncated},
        StatusCase{"pins cut short", {'Y', '7', 6, 0, 'T', 0, 1, 0, 0, 0, 0, 0, 0, 2, 0, 255, 255}, kStatusTruncated},
        StatusCase{"name table past the end", {'Y', '7', 40, 0, 'T', 0, 0}, kStatusTruncated},
        StatusCase{"name table end inside the header", {'Y', '7', 2, 0, 0}, kStatusTruncated},
        StatusCase{"last name not terminated", {'Y', '7', 6, 0, 'T', 'U', 0}, kStatusTruncated},
        StatusCase{"type name index beyond the names",
                   {'Y', '7', 6, 0, 'T', 0, 2, 5, 0, 0, 0, 0, 0, 0},
                   kStatusDanglingSource},
        StatusCase{"output fed by a missing block",
                   {'Y', '7', 6, 0, 'T', 0, 3, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0},
                   kStatusDanglingSource},
        StatusCase{"output fed by a missing constant",
                   {'Y', '7', 6, 0, 'T', 0, 3, 0, 0, 0, 0, 0, 0, 0, 253, 0, 0},
                   kStatusDanglingSource},
        StatusCase{"temp fed by a missing temp",
                   {'Y', '7', 6, 0, 'T', 0, 5, 0, 0, 0, 0, 0, 254, 1, 0, 0},
                   kStatusDanglingSource},
        StatusCase{"output fed by a missing input",
                   {'Y', '7', 6, 0, 'T', 0, 3, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0},
                   kStatusDanglingSource},
        StatusCase{"unconnected output", {'Y', '7', 6, 0, 'T', 0, 3, 0, 0, 0, 0, 0, 0, 0, 255, 255, 0}, kLoaded},
        StatusCase{"not connected mode", {'Y', '7', 6, 0, 'T', 0, 3, 0, 0, 0, 0, 0, 0, 255, 7, 9, 0}, kLoaded}));

// The bytes come from the writer, so this checks what SchemeBuilder produces. The reader only
// needs block blk to exist, not pin 3.
TEST(ReadScheme, SourceRefIndicesMustExistForTheirKind) {
  SchemeBuilder b("S");
  const SourceRef in = b.input("I", "BOOL", 0, 0);
  const int blk = b.block("NOT", "N", 10, 0, {in});
  b.output("O", "BOOL", 20, 0, block_output(blk, 3));  // the pin number is the type's business
  const Scheme s = read(scheme_bytes(b.scheme()));
  EXPECT_EQ(s.status, kLoaded);
}

// The scheme holds every kind of table. It is saved, loaded by its lower-case stem, compared table
// by table, then saved again. Byte-identical files show that loading and saving undo each other
// for files the writer made.
TEST(WriteScheme, RoundTripKeepsEveryTableGroupedByKind) {
  TempDir dir;
  SchemeBuilder b("Round");
  const SourceRef in = b.input("A", "INT", 0, 2);
  const SourceRef k = b.constant("INT", "=5", 0, 4);
  const int add = b.block("ADD", "Sum", 10, 2, {in, inverted(k)});
  const SourceRef t = b.temp("T", "INT", block_output(add));
  b.output("Out", "INT", 20, 2, t);
  b.output("Free", "BOOL", 20, 6, unconnected());
  // save returns 0 on success, as save_scheme does below.
  ASSERT_EQ(b.save("round.y7"), 0);

  Scheme loaded = construct("round");
  ASSERT_EQ(loaded.status, kLoaded);
  EXPECT_EQ(loaded.names, b.scheme().names);
  EXPECT_EQ(loaded.blocks, b.scheme().blocks);
  EXPECT_EQ(loaded.inputs, b.scheme().inputs);
  EXPECT_EQ(loaded.outputs, b.scheme().outputs);
  EXPECT_EQ(loaded.constants, b.scheme().constants);
  EXPECT_EQ(loaded.temps, b.scheme().temps);

  ASSERT_EQ(save_scheme(loaded, "again.y7"), 0);
  EXPECT_EQ(read_bytes("again.y7"), read_bytes("round.y7"));
}

// The name table "S" and "N" puts the records at 4 + 2 + 2 = 8. After regrouping, the 11-byte
// block record sits at 8, the input at 8 + 11 = 19, and the 7-byte constant at 19 + 7 = 26.
TEST(WriteScheme, InterleavedRecordsComeBackGroupedInWriterOrder) {
  // An input, then a constant, then a block: the writer stores blocks first.
  std::vector<std::uint8_t> bytes = {'Y', '7', 8, 0, 'S', 0, 'N', 0};
  for (std::uint8_t b : {2, 1, 0, 0, 0, 1, 2}) bytes.push_back(b);
  for (std::uint8_t b : {4, 1, 0, 0, 0, 3, 4}) bytes.push_back(b);
  for (std::uint8_t b : {1, 1, 0, 0, 0, 9, 9, 1, 0, 255, 0}) bytes.push_back(b);
  bytes.push_back(0);
  Scheme s = read(bytes);
  ASSERT_EQ(s.status, kLoaded);
  const std::vector<std::uint8_t> written = scheme_bytes(s);
  EXPECT_EQ(written[8], 1);   // the block comes first
  EXPECT_EQ(written[19], 2);  // then the input
  EXPECT_EQ(written[26], 4);  // then the constant
  // Reading the regrouped bytes gives equal blocks back, so the reordering changes no block's
  // content.
  EXPECT_EQ(read(written).blocks, s.blocks);
}

// An unwritable path makes save_scheme return nonzero and sets status to kStatusCannotOpen.
TEST(WriteScheme, UnwritableFileSetsStatusTwo) {
  Scheme s;
  build_prototype(s, "ADD2");
  EXPECT_NE(save_scheme(s, "/nonexistent-folder/x.y7"), 0);
  EXPECT_EQ(s.status, kStatusCannotOpen);
}

// Whatever extension a name has is replaced by .y7, and the file name is matched without regard to
// case. "pumps" is another name and finds nothing.
TEST(LoadName, ExtensionReplacedAndFileNameMatchedIgnoringCase) {
  TempDir dir;
  Scheme proto;
  build_prototype(proto, "ADD2");
  ASSERT_EQ(save_scheme(proto, "pump.y7"), 0);
  for (const char* name : {"Pump", "pump.y7", "PUMP.old", "pump"}) {
    EXPECT_EQ(construct(name).status, kLoaded) << name;
  }
  EXPECT_EQ(construct("pumps").status, kStatusCannotOpen);
}

TEST(LoadName, FindsAMixedCaseFileAndKeepsDirectoryCase) {
  TempDir dir;
  std::filesystem::create_directory("Lib.d");
  Scheme proto;
  build_prototype(proto, "MOVE");
  ASSERT_EQ(save_scheme(proto, "Lib.d/Valve.Y7"), 0);
  EXPECT_EQ(scheme_file_path("Lib.d/VALVE"), "Lib.d/Valve.Y7");
  EXPECT_EQ(construct("Lib.d/VALVE").status, kLoaded);
  EXPECT_EQ(construct("lib.d/valve").status, kStatusCannotOpen);
  // A dot in a folder name is not an extension.
  EXPECT_EQ(scheme_file_path("./Lib.d/x"), "./Lib.d/x.y7");
}

// A name containing "=" is treated as text: what follows the last "=" is decoded from base64 into
// the file's bytes. base64_encode pads nothing, so no "=" appears after the separator.
TEST(LoadName, InlineTextIsDecodedInsteadOfAFile) {
  Scheme proto;
  build_prototype(proto, "ADD2");
  const std::vector<std::uint8_t> bytes = scheme_bytes(proto);
  const std::string text = "stem=" + base64_encode(bytes.data(), bytes.size());
  EXPECT_EQ(text.find('=', 5), std::string::npos);
  const Scheme s = construct(text);
  ASSERT_EQ(s.status, kLoaded);
  EXPECT_EQ(s.names, proto.names);
  EXPECT_EQ(s.outputs, proto.outputs);
  // Links are not a table in the file, yet the loaded prototype has one.
  EXPECT_EQ(s.links.size(), 1u);

  // Padded as standard encoders pad it, every length reads as unpadded.
  for (std::size_t cut = 0; cut < 3; ++cut) {
    // Cutting 0, 1 or 2 bytes tries each remainder of the length divided by 3.
    const std::size_t size = bytes.size() - cut;
    const std::string plain = "stem=" + base64_encode(bytes.data(), size);
    // (3 - size % 3) % 3 gives the standard padding: a size of 10 gets two "=", and a size of 12
    // gets none.
    const std::string padded = plain + std::string((3 - size % 3) % 3, '=');
    const Scheme from_padded = construct(padded);
    // Padded and unpadded text must give the same status. Only the uncut bytes must load, because
    // cutting can break the scheme.
    EXPECT_EQ(from_padded.status, construct(plain).status) << padded;
    if (cut == 0) {
      EXPECT_EQ(from_padded.status, kLoaded);
    }
  }
}

TEST(LoadName, InlineForms) {
  testing::internal::CaptureStdout();
  // "QUJD" decodes to three bytes that do not start with Y7, so the magic check fails.
  EXPECT_EQ(construct("x=QUJD").status, kStatusBadMagic);    // "ABC"
  // The last "=" separates, so only "WTc" is decoded; the two bytes "Y7" alone are cut short.
  EXPECT_EQ(construct("a=b=WTc").status, kStatusTruncated);  // "Y7": the last "=" separates
  // Empty text after the separator cannot be decoded. None of these writes to standard output.
  EXPECT_EQ(construct("x=").status, kStatusBadInline);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  // What `base64 -w0` prints: the padding is no separator.
  EXPECT_EQ(construct("x=QUJDRA==").status, kStatusBadMagic);  // "ABCD"
  EXPECT_EQ(construct("x=QUJDREU=").status, kStatusBadMagic);  // "ABCDE"
  EXPECT_EQ(construct("a=b=WTc=").status, kStatusTruncated);
  // With the padding dropped, "x==" leaves nothing to decode.
  EXPECT_EQ(construct("x==").status, kStatusBadInline);

  testing::internal::CaptureStderr();
  // A character outside base64 fails the load and is reported on standard error with its code and
  // position.
  EXPECT_EQ(construct("x=Q!").status, kStatusBadInline);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "y7_file.cpp:525> bad symbol 0x21 ('!') at pos. 1 [-1]\n");

  // With the second argument true, inline text is refused with kStatusInlineBuiltin even though it
  // decodes.
  EXPECT_EQ(construct("x=QUJD", true).status, kStatusInlineBuiltin);
}

// The arguments are the output, the text, the output capacity and the text length. The result is
// the byte count, and a zero is written after the bytes. Two characters give one byte and six give
// four.
TEST(Base64Decode, GroupsAndTheirBytes) {
  std::uint8_t out[16];
  EXPECT_EQ(base64_decode(out, "QU", 16, 2), 1);
  EXPECT_EQ(out[0], 'A');
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(base64_decode(out, "QUJD", 16, 4), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), "ABC");
  // Padding adds no bytes: eight characters with two "=" give the same 4 as "QUJDRA".
  EXPECT_EQ(base64_decode(out, "QUJDRA==", 16, 8), 4);
  EXPECT_EQ(base64_decode(out, "QUJDRA", 16, 8), 4);
  EXPECT_EQ(base64_decode(out, "QUJDRA", 16, 4), 3);  // the given length ends the text
  // A lone character holds fewer than eight bits, so it makes no byte.
  EXPECT_EQ(base64_decode(out, "Q", 16, 1), 0);       // one character yields nothing
  EXPECT_EQ(base64_decode(out, "", 16, 0), 0);
}

// The capacity must hold the bytes plus the zero. Three bytes need 4, so a capacity of 3 returns
// -1 and prints the message on standard error.
TEST(Base64Decode, OverflowIsReported) {
  std::uint8_t out[3];
  testing::internal::CaptureStderr();
  EXPECT_EQ(base64_decode(out, "QUJD", 3, 4), -1);  // three bytes and the zero need four
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "y7_file.cpp:537> output buffer overflow\n");
}

// The sizes cover each remainder modulo 3, plus the empty input and 300 bytes. out gets one extra
// byte for the zero the decoder appends.
TEST(Base64, EncodeThenDecodeGivesTheBytesBack) {
  std::vector<std::uint8_t> bytes;
  // i * 7 truncated to a byte spreads the values over the whole range, high bit included.
  for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
  for (std::size_t size : {0u, 1u, 2u, 3u, 4u, 299u, 300u}) {
    const std::string text = base64_encode(bytes.data(), size);
    std::vector<std::uint8_t> out(size + 1);
    ASSERT_EQ(base64_decode(out.data(), text.c_str(), static_cast<int>(out.size()), static_cast<int>(text.size())),
              static_cast<int>(size));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + static_cast<long>(size), out.begin()));
  }
}

}  // namespace
}  // namespace zelta
