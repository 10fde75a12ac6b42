#pragma once

// The system's object for a place in the file system: it names a file or folder by its host
// location, and opens, creates, reads and writes the file there. Failures answer false, an
// empty text or -1; nothing here throws or shows a message.

#include "platform/gsroot/memory.h"
#include "platform/io/file.h"
#include "platform/io/location.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{

class Archi_file
{
  public:
    // Access modes of the host's open call: 0 read, 1, 2 and 4 write kinds, 3 read and write.
    static constexpr std::uint32_t mode_read = 0;
    static constexpr std::uint32_t mode_read_write = 3;

    // No location, no open file, mode 3.
    Archi_file();
    // Each takes its own copy of the location; a null pointer gives the empty object.
    explicit Archi_file(const IO::Location* location);
    explicit Archi_file(const IO::Location& location);
    explicit Archi_file(const std::string& path);
    explicit Archi_file(const std::u16string& path);
    // A copy names the same place and starts closed.
    Archi_file(const Archi_file& other);
    Archi_file& operator=(const Archi_file& other);
    virtual ~Archi_file();

    bool has_location() const { return location != nullptr; }
    const IO::Location* get_location() const { return location.get(); }

    // The full path text; empty without a location.
    std::string get_path() const;
    // The last name up to its first "." (the whole name when it has none).
    std::string get_name() const;
    // The last name with its extension.
    std::string get_local_name() const;

    // 0 a file, 1 a folder, -1 missing (or not to be asked).
    std::int32_t entry_type() const;
    bool is_file() const { return entry_type() == 0; }
    bool is_folder() const { return entry_type() == 1; }
    // True when the host's file system finds a file at the path (any status but not found).
    static bool exists(const std::string& path);
    static bool create_folder_tree(const IO::Location& location);

    // Opens an existing file in the mode (a file already open in another mode is reopened).
    bool open(std::uint32_t mode);
    bool close();
    bool is_open() const { return file != nullptr; }
    // Makes the file in its existing folder when there is none, opens it in the mode and gives
    // it the type code of the type text and the creator code.
    bool create(std::uint32_t creator, const std::string& type_text, std::uint32_t mode);
    // The Macintosh type code of the text after its first ".": up to four characters, the
    // first in the highest used byte (".xml" is 0x786D6C); 0 without a point.
    static std::uint32_t type_code_of(const std::string& text);

    // The length of the open file; false when it is not open.
    bool get_size(std::uint32_t& length) const;
    // Reads `count` bytes into the handle (opening in mode 3 when closed); false when the
    // handle is too small for them, the mode does not read or the read fails.
    bool read(GSHandle handle, std::uint32_t count);
    // The text as the file's whole content; an empty text leaves the file untouched.
    bool write_text(const std::string& text);
    // The bytes as the file's whole content (opening in mode 3 when closed); the file holds
    // exactly these bytes afterwards.
    bool write_bytes(const char* buffer, std::uint32_t count);

  private:
    std::unique_ptr<IO::Location> location;
    std::unique_ptr<IO::File> file;
    std::uint32_t mode = mode_read_write;
};

} // namespace Archi_frame
