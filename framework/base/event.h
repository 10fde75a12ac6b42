#pragma once

// An event is what one host call into the add-on becomes on its way to the listeners: a kind
// number (1 to 14), a result word that a handler may set and that the entry point hands back to
// the host, and the kind's payload -- for most kinds the host's own call record, read here at
// the host's offsets. Events live on the stack of their entry point for one dispatch; handlers
// must not keep them.

#include "platform/api/records.h"

#include <cstdint>
#include <string>

namespace Archi_frame
{

class Archi_file;

// An edit request in the host's 160-byte layout (the record an element edit is sent with,
// platform/api/records.h): the operation's four-character code, a flag byte, an origin, a begin
// and an end point and a third point. All zero is "no operation".
using Archi_edit_record = platform::api::Element_edit_record;

// The edit request that a notification's edit operation (as the host reports it) amounts to:
// the operation code for the ten operations the add-on follows (0 for any other), their
// points, and the flag byte set. The host's rotation is given by its direction (cos, sin).
Archi_edit_record edit_record_from_host(const platform::api::Notification_edit_record& host);

class Archi_event
{
  public:
    // The zero form: kind 0.
    Archi_event() = default;
    Archi_event(const Archi_event& other) = default;
    Archi_event& operator=(const Archi_event& other) = default;

    std::uint32_t get_kind() const { return kind; }
    std::uint32_t get_result() const { return result; }
    void set_result(std::uint32_t value) { result = value; }

    // Sets or clears the "disabled" bit (value 1) of an item of one of the add-on's menus.
    static void set_menu_item_bit1(std::uint16_t menu_id, std::int32_t item, bool on);

  protected:
    explicit Archi_event(std::uint32_t kind) : kind(kind) {}

    std::uint32_t kind = 0;
    std::uint32_t result = 0;
};

// Kinds whose only payload is the host's call record.
class Archi_record_event : public Archi_event
{
  public:
    const void* get_record() const { return record; }

  protected:
    Archi_record_event(std::uint32_t kind, const void* record) : Archi_event(kind), record(record)
    {
    }

    const void* record = nullptr;
};

// Kind 1.
class Archi_event_1 : public Archi_record_event
{
  public:
    Archi_event_1() : Archi_event_1(nullptr) {}
    explicit Archi_event_1(const void* record) : Archi_record_event(1, record) {}

    // The file whose location the record names at byte 16; the file object holds its own
    // copy of the location. The empty file without a record or a location.
    Archi_file get_location_file() const;
};

// Kind 2: a file of a registered type is imported.
class Archi_import_event : public Archi_event
{
  public:
    Archi_import_event() : Archi_import_event(nullptr) {}
    explicit Archi_import_event(const platform::api::Import_record* record)
        : Archi_event(2), record(record)
    {
    }

    const platform::api::Import_record* get_record() const { return record; }

    // The reference number the file type was registered with (1: the XYZ import); -1 without
    // a record.
    std::int32_t get_file_type() const;
    std::int32_t get_file_code() const;
    // Empty without a record or without a name.
    std::u16string get_file_name() const;
    // The file to import, holding its own copy of the record's location, so that it stays
    // valid after the event; the empty file without a record or a location.
    Archi_file get_file() const;

  private:
    const platform::api::Import_record* record;
};

// Kind 3: a menu command.
class Archi_menu_event : public Archi_event
{
  public:
    Archi_menu_event() : Archi_menu_event(nullptr) {}
    explicit Archi_menu_event(const platform::api::Menu_record* record)
        : Archi_event(3), record(record)
    {
    }

    const platform::api::Menu_record* get_record() const { return record; }

    // The menu's string-list id and the 1-based item after the title strings; 0 without a
    // record.
    std::uint16_t get_menu_id() const;
    std::int16_t get_menu_item() const;

    // Sets or clears the "checked" bit (value 2) of the item this command came from; nothing
    // without a record.
    void set_item_bit2(bool on) const;

  private:
    const platform::api::Menu_record* record;
};

// Kinds 4 and 12 carry values that no caller in the add-on supplies; they are kept as given.
class Archi_event_4 : public Archi_event
{
  public:
    Archi_event_4() : Archi_event_4(0, 0, 0, 0, 0) {}
    Archi_event_4(std::uint32_t word_1, std::uint32_t word_2, std::uint64_t data_1,
                  std::uint64_t data_2, std::uint8_t flag)
        : Archi_event(4), word_1(word_1), word_2(word_2), data_1(data_1), data_2(data_2), flag(flag)
    {
    }

    std::uint32_t get_word_1() const { return word_1; }
    std::uint32_t get_word_2() const { return word_2; }
    std::uint64_t get_data_1() const { return data_1; }
    std::uint64_t get_data_2() const { return data_2; }
    std::uint8_t get_flag() const { return flag; }

  private:
    std::uint32_t word_1;
    std::uint32_t word_2;
    std::uint64_t data_1;
    std::uint64_t data_2;
    std::uint8_t flag;
};

// Kind 5.
class Archi_event_5 : public Archi_record_event
{
  public:
    Archi_event_5() : Archi_event_5(nullptr) {}
    explicit Archi_event_5(const void* record) : Archi_record_event(5, record) {}
};

// Kind 6: a project event (code and parameter of the host's).
class Archi_project_event : public Archi_event
{
  public:
    Archi_project_event() : Archi_project_event(64, 0) {}
    Archi_project_event(std::uint32_t code, std::uint32_t parameter)
        : Archi_event(6), code(code), parameter(parameter)
    {
    }

    std::uint32_t get_code() const { return code; }
    std::uint32_t get_parameter() const { return parameter; }

  private:
    std::uint32_t code;
    std::uint32_t parameter;
};

// Kind 7 (and, with its own kind word, kind 10): a record with a code and a value.
class Archi_event_7 : public Archi_record_event
{
  public:
    Archi_event_7() : Archi_event_7(nullptr) {}
    explicit Archi_event_7(const void* record) : Archi_record_event(7, record) {}

    // 0 without a record.
    std::uint32_t get_code() const;
    std::int32_t get_value() const;
};

// Kind 8: a notification (element changes among them).
class Archi_notification_event : public Archi_event
{
  public:
    Archi_notification_event() : Archi_notification_event(nullptr) {}
    explicit Archi_notification_event(const platform::api::Notification_record* record)
        : Archi_event(8), record(record)
    {
    }

    const platform::api::Notification_record* get_record() const { return record; }

    // Without a record: code -1, type 0, the null GUID, a zero header and parameter 0.
    std::int32_t get_notify_code() const;
    std::int32_t get_element_type() const;
    platform::api::Host_guid get_element_guid() const;
    platform::api::Element_header get_element_header() const;
    std::uint64_t get_notify_param() const;

    // The edit operation the host reports for this notification, in the shape of an edit
    // request: false (and the record all zero) when the host has none.
    bool get_edit_operation(Archi_edit_record& operation) const;

  private:
    const platform::api::Notification_record* record;
};

// Kind 9.
class Archi_event_9 : public Archi_record_event
{
  public:
    Archi_event_9() : Archi_event_9(nullptr) {}
    explicit Archi_event_9(const void* record) : Archi_record_event(9, record) {}

    // The GUID at byte 8 of the record; the null GUID without one.
    platform::api::Host_guid get_guid() const;

    // The host's goodies call 'NTOE' on the record: the element type it answers, 0 when it
    // answers nothing.
    std::uint32_t query_ntoe() const;
};

// Kind 10: shaped as kind 7.
class Archi_event_10 : public Archi_event_7
{
  public:
    Archi_event_10() : Archi_event_10(nullptr) {}
    explicit Archi_event_10(const void* record) : Archi_event_7(record) { kind = 10; }
};

// Kind 11: a message of a running dialog.
class Archi_dialog_event : public Archi_event
{
  public:
    Archi_dialog_event() : Archi_dialog_event(0, 0, 0, 0, 0) {}
    Archi_dialog_event(std::uint16_t message, std::uint16_t dialog_id, std::uint16_t item,
                       std::uint64_t message_data, std::uint64_t extra_value)
        : Archi_event(11), message(message), dialog_id(dialog_id), item(item),
          message_data(message_data), extra_value(extra_value)
    {
    }

    std::uint16_t get_dialog_message() const { return message; }
    std::uint16_t get_dialog_id() const { return dialog_id; }
    std::uint16_t get_dialog_item() const { return item; }
    std::uint64_t get_message_data() const { return message_data; }
    std::uint64_t get_extra_value() const { return extra_value; }

  private:
    std::uint16_t message;
    std::uint16_t dialog_id;
    std::uint16_t item;
    std::uint64_t message_data;
    std::uint64_t extra_value;
};

class Archi_event_12 : public Archi_event
{
  public:
    Archi_event_12() : Archi_event_12(0, 0, 0, 0, 0) {}
    Archi_event_12(std::uint32_t word_1, std::uint32_t word_2, std::uint64_t data_1,
                   std::uint8_t flag, std::uint64_t data_2)
        : Archi_event(12), word_1(word_1), word_2(word_2), data_1(data_1), flag(flag),
          data_2(data_2)
    {
    }

    std::uint32_t get_word_1() const { return word_1; }
    std::uint32_t get_word_2() const { return word_2; }
    std::uint64_t get_data_1() const { return data_1; }
    std::uint8_t get_flag() const { return flag; }
    std::uint64_t get_data_2() const { return data_2; }

  private:
    std::uint32_t word_1;
    std::uint32_t word_2;
    std::uint64_t data_1;
    std::uint8_t flag;
    std::uint64_t data_2;
};

// Kind 13.
class Archi_event_13 : public Archi_record_event
{
  public:
    Archi_event_13() : Archi_event_13(nullptr) {}
    explicit Archi_event_13(const void* record) : Archi_record_event(13, record) {}
};

// Kind 14: no entry point posts it.
class Archi_event_14 : public Archi_event
{
  public:
    Archi_event_14() : Archi_event_14(0, 0) {}
    Archi_event_14(std::uint32_t word_1, std::uint32_t word_2)
        : Archi_event(14), word_1(word_1), word_2(word_2)
    {
    }

    std::uint32_t get_word_1() const { return word_1; }
    std::uint32_t get_word_2() const { return word_2; }

  private:
    std::uint32_t word_1;
    std::uint32_t word_2;
};

} // namespace Archi_frame
