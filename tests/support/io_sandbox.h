#pragma once

// A temporary folder mapped as drive C: with the host's special folders inside it:
// 2 = C:\App (holding "Add-Ons"), 16 = C:\User. Everything is removed and unmapped again when
// the sandbox goes.

#include "platform/io/file_system.h"
#include "platform/io/location.h"
#include "platform/io/sandbox.h"

#include <gtest/gtest.h>

#include <string>

class Temporary_sandbox
{
  public:
    Temporary_sandbox();
    Temporary_sandbox(const Temporary_sandbox&) = delete;
    Temporary_sandbox& operator=(const Temporary_sandbox&) = delete;
    ~Temporary_sandbox();

    // The POSIX path of the sandbox root (drive C:).
    const std::string& root() const { return root_path; }
    // Writes a file below the root (a POSIX relative path), making its folders.
    void write_posix(const std::string& relative, const std::string& content) const;
    std::string read_posix(const std::string& relative) const;
    bool posix_exists(const std::string& relative) const;
    void make_posix_folder(const std::string& relative) const;

  private:
    std::string root_path;
};

class Io_sandbox : public ::testing::Test
{
  protected:
    const std::string& root() const { return scratch.root(); }
    void write_posix(const std::string& relative, const std::string& content)
    {
        scratch.write_posix(relative, content);
    }
    std::string read_posix(const std::string& relative) { return scratch.read_posix(relative); }
    bool posix_exists(const std::string& relative) { return scratch.posix_exists(relative); }
    void make_posix_folder(const std::string& relative) { scratch.make_posix_folder(relative); }

  private:
    Temporary_sandbox scratch;
};
