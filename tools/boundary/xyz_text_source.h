#pragma once

// The text of an XYZ survey file as the parser reads it: the file's bytes in blocks that grow
// from 1 KiB to 4 MiB (a short file or a preview costs a few small reads, the whole of a large
// file a few big ones), with the text encoding its byte-order mark names turned into UTF-8.
// A UTF-8 mark is dropped; UTF-16 (either byte order) is decoded; a UTF-32 mark is refused,
// since a survey in it cannot be told apart from binary data. Without a mark the bytes are
// taken as they are. The source never opens or closes the file.

#include "framework/files/file.h"

#include <cstdint>
#include <string>

class xyz_text_source
{
  public:
    // The results of a fill.
    enum class fill_status
    {
        appended,  // more text is at the end of the buffer
        exhausted, // the file has nothing more
        failed,    // the length or a block could not be read
        refused,   // a text encoding the import does not read
    };

    static constexpr std::uint32_t first_block = 1024;
    static constexpr std::uint32_t largest_block = 4u << 20;

    explicit xyz_text_source(IO::File* file) : file(file) {}

    // Back to the file's start, for a pass on the newly opened file; with `digest`, the pass
    // keeps a digest of the bytes it reads.
    void restart(bool digest = false);
    // Reads the next block and appends its text to the buffer.
    fill_status fill(std::string& buffer);

    // The file's length in bytes (known after the first fill) and how many bytes were read.
    std::uint64_t length() const { return total; }
    std::uint64_t bytes_read() const { return position; }
    // Whether the text is the file's bytes one for one (no mark, or a UTF-8 one), so that a
    // place in the text is a place in the file.
    bool verbatim() const { return encoding == text_encoding::bytes; }
    // The name of the refused encoding, for the message.
    const char* refused_name() const { return refused; }
    // A digest of every byte read in this pass: a file read again whole with the same digest
    // has not changed.
    std::uint64_t digest() const { return hash; }

  private:
    enum class text_encoding
    {
        unknown,
        bytes,
        utf16_little,
        utf16_big,
    };

    // Looks at the start of the first block for a byte-order mark and answers how many bytes
    // the mark takes; false when the encoding is refused.
    bool take_mark(const std::string& block, std::size_t& skip);
    // Appends the UTF-8 of the UTF-16 bytes (with any byte or high surrogate left over from
    // the block before); an unpaired surrogate becomes U+FFFD.
    void decode_utf16(const char* bytes, std::size_t count, std::string& buffer);
    void mix(const char* bytes, std::size_t count);

    IO::File* file;
    text_encoding encoding = text_encoding::unknown;
    const char* refused = "";
    std::uint64_t total = 0;
    std::uint64_t position = 0;
    std::uint32_t block = first_block;
    std::uint64_t hash = 0;
    bool digesting = false;
    // A UTF-16 unit cut by the block's end, and a high surrogate waiting for its low half.
    std::string carry;
    std::uint32_t high_surrogate = 0;
    std::string raw;
};
