// Word-encoded entries: what build stores must decode, through the
// installer's own rule, to the source's bytes.
#include "package/decode.h"
#include "pack_fixture.h"
#include "packer/word_encoding.h"

namespace packtest {
namespace {

// Joins each pair with the low byte first and passes the 16-bit word to DecodeWord, so the stored
// bytes 0x34, 0x12 are decoded as 0x1234. A lone last byte is skipped, so a stored size that is
// one too large would not show in the decoded bytes.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& words) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < words.size(); i += 2)
        bytes.push_back(DecodeWord(uint16_t(words[i] | words[i + 1] << 8)));
    return bytes;
}

TEST(WordEncoding, EveryByteValueRoundTripsAtManyPositions) {
    std::vector<uint8_t> bytes;
    // Odd rounds run downwards, which puts a value at offsets of both parities: 3 is at offset 3
    // in round 0 and at 256 + 252 = 508 in round 1.
    for (int round = 0; round < 8; ++round)
        for (int b = 0; b < 256; ++b) bytes.push_back(uint8_t(round % 2 ? 255 - b : b));
    std::vector<uint8_t> words = EncodeWords(bytes);
    ASSERT_EQ(words.size(), 2 * bytes.size());
    EXPECT_EQ(Decode(words), bytes);
}

TEST(WordEncoding, StoredWordsAreNotTheBytes) {
    std::vector<uint8_t> bytes;
    for (int round = 0; round < 64; ++round)
        for (int b = 0; b < 256; ++b) bytes.push_back(uint8_t(b));
    std::vector<uint8_t> words = EncodeWords(bytes);
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint16_t word = uint16_t(words[2 * i] | words[2 * i + 1] << 8);
        // Bytes that a positive word above 255 can reduce to use that room;
        // the others are negative words.
        if (bytes[i] >= 256 - WordStep)
            EXPECT_TRUE(word > 255 && word < 32768) << "byte " << i << " word " << word;
        else
            EXPECT_GE(word, 32768) << "byte " << i;
    }
}

class WordEncodedBuild : public ScratchTest {};

TEST_F(WordEncodedBuild, ManifestSizeIsTwiceTheSourceAndArchiveDecodes) {
    std::vector<uint8_t> source = Pattern(1001, 17);
    std::vector<std::string> entries = ValidEntries();
    entries[1] = "ORBIT.DA_=" + File("orbit", source);
    PackRun run = Pack(BuildArgs(entries));
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<uint8_t> installer = ReadBytes(dir / "OUT.EXE");
    // Manifest records are 89 bytes apart, so this is the second one, for entries[1], and entry +
    // 89 is the third. The data starts at 10, and the next start, 2012, follows from two stored
    // bytes for each of the 1001 source bytes.
    size_t entry = StubBlockOffset + 4000 + 28 + 89;
    EXPECT_EQ(Int32At(installer, entry + 80), 10);
    EXPECT_EQ(Int32At(installer, entry + 84), 2002);
    EXPECT_EQ(Int32At(installer, entry + 89 + 80), 10 + 2002);
    std::vector<uint8_t> stored(installer.begin() + ArchiveOffset + 10, installer.begin() + ArchiveOffset + 10 + 2002);
    EXPECT_EQ(Decode(stored), source);
    // An exact total leaves no room for padding between or after the stored data.
    EXPECT_EQ(installer.size(), size_t(ArchiveOffset) + 10 + 2002 + 30 + 4 + 5 + 0 + 6);
}

}  // namespace
}  // namespace packtest
