/*
 * Turns a tree of data nodes into a checksummed run of bytes and back. Encoding walks the tree
 * depth first, write_list and write_node calling each other, into a separate payload buffer, then
 * puts the header in front. Decoding tests the header, the length and the checksum before
 * read_list rebuilds the nodes, so most damage is found before a node is made. Writer and Reader
 * fix the byte order, and the field order in write_node and read_list must stay the same. The
 * first failure ends the walk and leaves its reason in the error text.
 */
#include "framework/files/data_form.h"

#include <array>
#include <cstring>

namespace Archi_frame
{

namespace
{

constexpr char form_mark[4] = {'A', 'D', 'T', 'R'};
// Mark 4, version 2, flags 2, payload length 4 and checksum 4 bytes.
constexpr std::size_t header_size = 16;
// Each flag is one bit, so they combine: a locked node with a child list stores 2 + 8 = 10.
constexpr std::uint8_t flag_limit2list = 1;
constexpr std::uint8_t flag_locked = 2;
constexpr std::uint8_t flag_null = 4;
constexpr std::uint8_t flag_children = 8;
// kind, seven text lengths, number, flags
constexpr std::size_t smallest_node = 4 + 7 * 4 + 8 + 1;

// ---- Writing.

class Writer
{
  public:
    explicit Writer(Archi_data_buffer& buffer) : out(buffer) {}

    bool u8(std::uint8_t v) { return out.write_byte(v); }
    // The shifts put the lowest byte first on any machine: 0x0102 is stored as 02 01.
    bool u16(std::uint16_t v)
    {
        const unsigned char b[2] = {static_cast<unsigned char>(v),
                                    static_cast<unsigned char>(v >> 8)};
        return out.write(b, 2);
    }
    bool u32(std::uint32_t v)
    {
        unsigned char b[4];
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<unsigned char>(v >> (8 * i));
        return out.write(b, 4);
    }
    bool u64(std::uint64_t v)
    {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i)
            b[i] = static_cast<unsigned char>(v >> (8 * i));
        return out.write(b, 8);
    }
    bool f64(double v)
    {
        std::uint64_t bits = 0;
        // The bits are copied into an integer so that the shifts in u64 also settle the byte order
        // of a double.
        std::memcpy(&bits, &v, sizeof bits);
        return u64(bits);
    }
    bool text(const std::string& t)
    {
        // The size is tested first because the length field has 32 bits. With the length stored in
        // front, a text may contain zero bytes.
        return t.size() <= UINT32_MAX && u32(std::uint32_t(t.size())) &&
               out.write(t.data(), t.size());
    }

  private:
    Archi_data_buffer& out;
};

bool write_list(Writer& w, const Archi_data_list& list, std::int32_t depth, std::string& error);

bool write_node(Writer& w, const Archi_data_node& node, std::int32_t depth, std::string& error)
{
    // The value and number fields are kept whatever the kind, so nothing is lost.
    const Archi_data_list* children = node.child_list();
    std::uint8_t flags = 0;
    if (node.get_limit2list())
        flags |= flag_limit2list;
    if (node.get_islocked())
        flags |= flag_locked;
    if (node.get_isnull())
        flags |= flag_null;
    // The flag depends on the list being there, not on its having nodes: an empty child list is
    // stored as a count of 0 and comes back as an empty list, not as none.
    if (children != nullptr)
        flags |= flag_children;
    if (!(w.u32(std::uint32_t(node.get_kind())) && w.text(node.get_name()) &&
          w.text(node.get_typename()) && w.text(node.get_listname()) && w.text(node.raw_value()) &&
          w.text(node.get_unitofmeasure()) && w.text(node.get_minimum()) &&
          w.text(node.get_maximum()) && w.f64(node.raw_number()) && w.u8(flags)))
    {
        error = "there is not enough memory for the project data";
        return false;
    }
    return children == nullptr || write_list(w, *children, depth + 1, error);
}

bool write_list(Writer& w, const Archi_data_list& list, std::int32_t depth, std::string& error)
{
    // The top list is level 1, so level 256 is still written and level 257 refused. read_list uses
    // the same limit; raising it on one side alone would let trees be stored that cannot be
    // loaded.
    if (depth > data_form_max_depth)
    {
        error = "the project data is nested deeper than " + std::to_string(data_form_max_depth) +
                " levels";
        return false;
    }
    if (!w.u32(std::uint32_t(list.size())))
    {
        error = "there is not enough memory for the project data";
        return false;
    }
    for (std::int32_t i = 0; i < list.size(); ++i)
    {
        if (!write_node(w, *list.at(std::size_t(i)), depth, error))
            return false;
    }
    return true;
}

// ---- Reading.

class Reader
{
  public:
    // The bytes are borrowed, not copied, and must outlive the reader.
    Reader(const char* data, std::size_t length) : bytes(data), end(length) {}

    std::size_t position() const { return at; }
    // The subtraction cannot wrap, because each read tests its size against this before it moves
    // the position.
    std::size_t left() const { return end - at; }
    bool u8(std::uint8_t& v)
    {
        if (left() < 1)
            return false;
        v = static_cast<std::uint8_t>(bytes[at++]);
        return true;
    }
    bool u16(std::uint16_t& v)
    {
        std::uint64_t x = 0;
        if (!little(2, x))
            return false;
        v = std::uint16_t(x);
        return true;
    }
    bool u32(std::uint32_t& v)
    {
        std::uint64_t x = 0;
        if (!little(4, x))
            return false;
        v = std::uint32_t(x);
        return true;
    }
    bool f64(double& v)
    {
        std::uint64_t bits = 0;
        if (!little(8, bits))
            return false;
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }
    bool text(std::string& t)
    {
        std::uint32_t n = 0;
        // A damaged length, such as 4000000000 with 50 bytes left, fails here before any memory is
        // asked for. The position stays behind the length field then, which does no harm as
        // callers give up on a failure.
        if (!u32(n) || n > left())
            return false;
        t.assign(bytes + at, n);
        at += n;
        return true;
    }

  private:
    bool little(int n, std::uint64_t& v)
    {
        if (left() < std::size_t(n))
            return false;
        v = 0;
        // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the
        // higher bytes.
        for (int i = 0; i < n; ++i)
            v |= std::uint64_t(static_cast<unsigned char>(bytes[at + std::size_t(i)])) << (8 * i);
        at += std::size_t(n);
        return true;
    }

    const char* bytes;
    std::size_t end;
    std::size_t at = 0;
};

std::string damaged(const std::string& what, std::size_t position)
{
    return "the project data is damaged: " + what + " at byte " + std::to_string(position);
}

std::unique_ptr<Archi_data_list> read_list(Reader& r, std::int32_t depth, std::string& error)
{
    if (depth > data_form_max_depth)
    {
        error = damaged("nesting deeper than " + std::to_string(data_form_max_depth) + " levels",
                        r.position());
        return nullptr;
    }
    const std::size_t start = r.position();
    std::uint32_t count = 0;
    if (!r.u32(count))
    {
        error = damaged("a node list ends early", start);
        return nullptr;
    }
    // A node takes at least 41 bytes (4 + 28 + 8 + 1), so 100 bytes left allow a count of at most
    // 2. This refuses an absurd count before the loop starts.
    if (count > r.left() / smallest_node)
    {
        error = damaged("a node list counts more nodes than the data holds", start);
        return nullptr;
    }
    auto list = std::make_unique<Archi_data_list>();
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::size_t node_start = r.position();
        std::uint32_t kind = 0;
        std::string name, type_name, list_name, value, unit, minimum, maximum;
        double number = 0.0;
        std::uint8_t flags = 0;
        if (!(r.u32(kind) && r.text(name) && r.text(type_name) && r.text(list_name) &&
              r.text(value) && r.text(unit) && r.text(minimum) && r.text(maximum) &&
              r.f64(number) && r.u8(flags)))
        {
            error = damaged("a node ends early", node_start);
            return nullptr;
        }
        // The four known bits make 15, so a flag byte of 16 or more is refused instead of being
        // loaded with part of its meaning dropped.
        if ((flags & ~std::uint8_t(flag_limit2list | flag_locked | flag_null | flag_children)) != 0)
        {
            error = damaged("a node carries unknown flags", node_start);
            return nullptr;
        }
        auto node = std::make_unique<Archi_data_node>(
            Archi_data_node::of_kind(std::move(name), std::int32_t(kind)));
        node->set_typename(type_name);
        node->set_listname(list_name);
        node->set_unitofmeasure(std::move(unit));
        node->set_minimum(std::move(minimum));
        node->set_maximum(std::move(maximum));
        node->set_stored_value(std::move(value), number);
        node->set_flags((flags & flag_limit2list) != 0, (flags & flag_locked) != 0,
                        (flags & flag_null) != 0);
        if ((flags & flag_children) != 0)
        {
            // The child list starts right after the flags, and the next sibling starts where it
            // ends, so it must be read before the loop goes on. On a failure the nodes built so
            // far are freed with their lists.
            auto children = read_list(r, depth + 1, error);
            if (!children)
                return nullptr;
            node->adopt_children(std::move(children));
        }
        list->append(std::move(node));
    }
    return list;
}

} // namespace

std::uint32_t crc32_of(const char* bytes, std::size_t length)
{
    // Built once, on the first call. Each entry is the effect of eight single-bit steps on one
    // byte value, so the loop below needs one lookup per byte.
    static const std::array<std::uint32_t, 256> table = []
    {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Start value and final inversion belong to the common CRC-32: the nine characters 123456789
    // give 0xCBF43926, and no bytes give 0. Changing any of these constants would make trees
    // already stored fail their checksum.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i)
        crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

bool encode_data_list(const Archi_data_list& list, Archi_data_buffer& out, std::string& error)
{
    // The header needs the payload's length and checksum, so the payload is built first. This also
    // leaves the caller's buffer as it was when the tree is nested too deeply. An empty list gives
    // a payload of 4 bytes and 20 in all.
    Archi_data_buffer payload;
    Writer body(payload);
    if (!write_list(body, list, 1, error))
        return false;
    out.clear();
    Writer head(out);
    if (!(out.write(form_mark, sizeof form_mark) && head.u16(data_form_version) && head.u16(0) &&
          head.u32(std::uint32_t(payload.length())) &&
          head.u32(crc32_of(payload.data(), payload.length())) &&
          out.write(payload.data(), payload.length())))
    {
        error = "there is not enough memory for the project data";
        return false;
    }
    return true;
}

std::unique_ptr<Archi_data_list> decode_data_list(const char* bytes, std::size_t length,
                                                  std::string& error)
{
    if (bytes == nullptr || length < header_size)
    {
        error = damaged("the data is shorter than its header", length);
        return nullptr;
    }
    if (std::memcmp(bytes, form_mark, sizeof form_mark) != 0)
    {
        error = damaged("the mark of the form is missing", 0);
        return nullptr;
    }
    // The 12 bytes after the mark are exactly the four fields read here, and the length test above
    // ensures they are there, so the answers of the reads are not checked.
    Reader head(bytes + 4, header_size - 4);
    std::uint16_t version = 0, flags = 0;
    std::uint32_t payload_length = 0, crc = 0;
    head.u16(version);
    head.u16(flags);
    head.u32(payload_length);
    head.u32(crc);
    // Tested before the other fields so that data of a later form is reported as unreadable by
    // this version, not as damaged.
    if (version > data_form_version || version == 0)
    {
        error = "the project data was stored in form " + std::to_string(version) +
                ", which this version of the add-on cannot read";
        return nullptr;
    }
    if (flags != 0)
    {
        error = damaged("the header carries unknown flags", 6);
        return nullptr;
    }
    // The length is at least 16 here, so the subtraction cannot wrap.
    if (payload_length != length - header_size)
    {
        error = damaged(payload_length > length - header_size ? "the data is cut short"
                                                              : "bytes follow the data",
                        length);
        return nullptr;
    }
    const char* payload = bytes + header_size;
    if (crc32_of(payload, payload_length) != crc)
    {
        error = damaged("the checksum does not match", 12);
        return nullptr;
    }
    Reader body(payload, payload_length);
    auto list = read_list(body, 1, error);
    if (!list)
        return nullptr;
    // A matching checksum does not prove that the list fills the payload: a count lower than the
    // nodes stored would leave bytes over.
    if (body.left() != 0)
    {
        error = damaged("bytes follow the node list", header_size + body.position());
        return nullptr;
    }
    // Removes any message the caller's string still held, so that text in it means a failure.
    error.clear();
    return list;
}

} // namespace Archi_frame
