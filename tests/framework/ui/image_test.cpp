// Images from colours, files, library parts and resources, loaded through the in-process host
// (whose picture conversion reads GIF and TIFF), checked before they are drawn, and painted
// into recording device contexts.

#include "framework/app/application.h"
#include "framework/ui/image.h"
#include "host/project_store.h"
#include "host/slots_pictures.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "platform/io/sandbox.h"
#include "support/io_sandbox.h"
#include "support/picture_samples.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{

namespace api = platform::api;
namespace ps = picture_samples;
using Archi_frame::Archi_draw_target;
using Archi_frame::Archi_image;
using ui_test::Probe_dialog;

// Three pixels by two, the top row first, each as 0xRRGGBB. The BMP and TIFF samples both hold
// these pixels, so one expected list serves for both.
const std::vector<std::uint32_t> six_pixels = {0x112233, 0x445566, 0x778899,
                                               0xAABBCC, 0xDDEEFF, 0x010203};

// load_picture hands its result to the caller, and free_picture is the way to give it back. A
// unique_ptr skips the deleter for null, so a failed load needs no special handling.
struct Picture_deleter
{
    void operator()(Host_picture* p) const { Archi_image::free_picture(p); }
};
using Picture = std::unique_ptr<Host_picture, Picture_deleter>;

// Picture data contains zero bytes, so the length comes from the handle and not from a terminator.
// The picture must have data.
std::string bytes_of(const Host_picture& picture)
{
    return std::string(*picture.data, std::size_t(BMGetHandleSize(picture.data)));
}

// Adds to the dialog fixture a temporary folder for picture files, a host that can convert
// pictures and a recording device context for the drawings.
class Images : public ui_test::UiFixture
{
  protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        sandbox = std::make_unique<Temporary_sandbox>();
        sandbox->make_posix_folder("Pictures");
        // Follows the base SetUp, as the slots are installed on the fixture's host.
        host::install_picture_slots(host());
        dc = GDI_create_recording_dc();
    }
    void TearDown() override
    {
        GDI_delete_dc(dc);
        // Pictures handed out are kept by the class and not by the image they came from. Left
        // unreleased, they would spoil the tests that expect pictures_handed_out to be 0.
        Archi_image::release_pictures();
        Archi_frame::Archi_application::instance().drop_context();
        sandbox.reset();
        UiFixture::TearDown();
    }

    // The sandbox folder written here is the one the tests read as C:\Pictures\.
    void write(const std::string& name, const std::string& bytes)
    {
        sandbox->write_posix("Pictures/" + name, bytes);
    }

    // The pixels the drawings so far painted, or none.
    std::vector<const GDI_call*> drawings() const
    {
        std::vector<const GDI_call*> found;
        for (const GDI_call& call : GDI_calls(dc))
            if (call.function == "StretchDIBits")
                found.push_back(&call);
        return found;
    }

    static std::vector<std::int64_t> pixels_of(const GDI_call& call)
    {
        // The first ten recorded arguments are the target rectangle, the source rectangle, the
        // colour usage and the raster operation. The pixels follow from index 10.
        return std::vector<std::int64_t>(call.arguments.begin() + 10, call.arguments.end());
    }

    Archi_draw_target target(std::int16_t width, std::int16_t height, std::int16_t left = 0,
                             std::int16_t top = 0) const
    {
        Archi_draw_target t;
        t.dc = dc;
        t.width = width;
        t.height = height;
        t.left = left;
        t.top = top;
        return t;
    }

    std::unique_ptr<Temporary_sandbox> sandbox;
    HDC dc = nullptr;
};

TEST(ImageFormat, ComesFromTheTextAfterTheFirstDot)
{
    // Letter case is ignored, and everything after the first dot has to match. "a.b.gif" therefore
    // gives "b.gif", which is no known format, while ".gif" counts although nothing stands before
    // the dot.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"a.bmp", 1},   {"a.BMP", 1},  {"a.gif", 2},  {"a.tif", 3}, {"a.TIFF", 3},
        {"a.jpg", 4},   {"a.JPEG", 4}, {"a.pict", 5}, {"a.png", 0}, {"bmp", 0},
        {"a.b.gif", 0}, {"a.", 0},     {"", 0},       {".gif", 2},
    };
    for (const auto& [name, type] : cases)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(Archi_image::format_from_name(name), type);
    }
}

TEST(ImageFit, NarrowsTheTargetToTheBitmapsProportions)
{
    struct Case
    {
        std::int32_t w, h;
        std::int16_t left, top, width, height; // before
        std::int16_t fitted_left, fitted_top, fitted_width, fitted_height;
    };
    // One side keeps its full length and the other follows the proportions. For 100 x 50 in 60 x
    // 60 the height is 60 * 50 / 100 = 30, and the spare 30 is halved to put the top at 15. Sizes
    // are rounded, but offsets are cut: 3 x 1 in 10 x 10 leaves 7 spare rows and starts at 3.
    const Case cases[] = {
        {100, 50, 0, 0, 60, 60, 0, 15, 60, 30},
        {50, 100, 0, 0, 60, 60, 15, 0, 30, 60},
        {8, 8, 0, 0, 16, 16, 0, 0, 16, 16},
        {3, 1, 0, 0, 10, 10, 0, 3, 10, 3}, // 3.33 + 0.5 cut to 3, centred at 3
        {2, 3, 0, 0, 10, 10, 1, 0, 7, 10}, // 6.67 + 0.5 cut to 7, centred at 1
        // The target's own position stays: the picture is centred within its rectangle.
        {100, 50, 100, 20, 60, 60, 100, 35, 60, 30},
        {50, 100, 40, 5, 60, 60, 55, 5, 30, 60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " +
                     std::to_string(c.left) + "," + std::to_string(c.top));
        Archi_draw_target t;
        t.left = c.left;
        t.top = c.top;
        t.width = c.width;
        t.height = c.height;
        Archi_image::fit_to_target(t, c.w, c.h);
        EXPECT_EQ(t.left, c.fitted_left);
        EXPECT_EQ(t.top, c.fitted_top);
        EXPECT_EQ(t.width, c.fitted_width);
        EXPECT_EQ(t.height, c.fitted_height);
    }
}

TEST_F(Images, AColourImageIsAn8By8BitmapOfItsColour)
{
    const Archi_image red(255, 0, 0, "", "");
    EXPECT_EQ(red.get_kind(), Archi_image::kind_picture);
    const Picture picture(red.load_picture());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->type, picture_bmp);
    const std::string bmp = bytes_of(*picture);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    BITMAPINFOHEADER header;
    // The info header follows the 14 bytes of the file header. It is copied out because that
    // offset is not aligned for its 32-bit fields.
    std::memcpy(&header, bmp.data() + 14, sizeof header);
    EXPECT_EQ(header.biWidth, 8);
    EXPECT_EQ(header.biHeight, 8);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 1);
    // The colour table starts at 14 + 40 = 54 and stores blue, green, red and a spare byte. Both
    // entries are red, so the picture is red whatever its pixel bits are. The length 8 is given
    // because the literal contains zeros.
    EXPECT_EQ(bmp.substr(54, 8), std::string("\0\0\xFF\0\0\0\xFF\0", 8));

    Archi_draw_target t = target(16, 16, 4, 2);
    red.draw(&t);
    ASSERT_EQ(drawings().size(), 1u);
    const GDI_call& call = *drawings().front();
    // The whole 8 x 8 bitmap is stretched to 16 x 16. Both are square, so the target keeps its
    // position and size.
    EXPECT_EQ(std::vector<std::int64_t>(call.arguments.begin(), call.arguments.begin() + 10),
              (std::vector<std::int64_t>{4, 2, 16, 16, 0, 0, 8, 8, DIB_RGB_COLORS, SRCCOPY}));
    // One value for each of the 8 * 8 source pixels, not for the pixels of the target.
    EXPECT_EQ(pixels_of(call), std::vector<std::int64_t>(64, 0xFF0000));
}

TEST_F(Images, AFileInAFolderIsReadByItsExtension)
{
    write("six.bmp", ps::bmp_24(3, 2, six_pixels));
    // The second list holds palette indexes: 3, 3, 0 in the lower row select the last colour twice
    // and then the first.
    write("six.gif",
          ps::gif_file(3, 2, {0x112233, 0x445566, 0x778899, 0xAABBCC}, {0, 1, 2, 3, 3, 0}));
    ps::Tiff_sample sample;
    sample.width = 3;
    sample.height = 2;
    sample.samples = 3;
    // Photometric 2 with three samples is RGB in TIFF, so each row holds three bytes per pixel in
    // the order red, green, blue.
    sample.photometric = 2;
    sample.rows = {std::string("\x11\x22\x33\x44\x55\x66\x77\x88\x99", 9),
                   std::string("\xAA\xBB\xCC\xDD\xEE\xFF\x01\x02\x03", 9)};
    write("six.tif", ps::tiff_file(sample));

    // The file was written as six.tif. Asking for SIX.TIF shows that neither the extension nor the
    // file lookup depends on letter case.
    for (const char* name : {"six.bmp", "SIX.TIF"})
    {
        SCOPED_TRACE(name);
        Archi_image image(name, "C:\\Pictures\\");
        // 30 x 20 has the 3 : 2 proportions of the picture, so fitting does not narrow it.
        Archi_draw_target t = target(30, 20);
        GDI_clear_calls(dc);
        image.draw(&t);
        ASSERT_EQ(drawings().size(), 1u);
        EXPECT_EQ(pixels_of(*drawings().front()),
                  std::vector<std::int64_t>(six_pixels.begin(), six_pixels.end()));
    }
    const Picture gif(Archi_image("six.gif", "C:\\Pictures\\").load_picture());
    ASSERT_NE(gif, nullptr);
    // The GIF has already become a bitmap when load_picture returns, so callers need to handle one
    // format only.
    EXPECT_EQ(gif->type, picture_bmp);
    host::Decoded_picture decoded;
    ASSERT_TRUE(host::decode_bmp(bytes_of(*gif), decoded));
    EXPECT_EQ(decoded.pixels, (std::vector<std::uint32_t>{0x112233, 0x445566, 0x778899, 0xAABBCC,
                                                          0xAABBCC, 0x112233}));

    // Names that give no picture.
    write("a.b.gif", ps::gif_file(1, 1, {0}, {0}));
    write("notes.txt", "text");
    // The first is a proper GIF whose text after the first dot is "b.gif"; the second has an
    // unknown extension; the third does not exist. The last leads back to a file that does exist,
    // but by a path that leaves the folder, and it gives no picture either.
    for (const char* name : {"a.b.gif", "notes.txt", "missing.bmp", "..\\Pictures\\six.bmp"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(Archi_image(name, "C:\\Pictures\\").load_picture(), nullptr);
    }
}

TEST_F(Images, OtherFormatsAreConvertedByTheHost)
{
    // The bytes are no real JPEG. They only have to reach the converter unchanged, with the type
    // taken from the extension.
    write("photo.JPG", "\xFF\xD8 jpeg data");
    std::uint32_t converted_type = 0;
    std::string converted_data;
    // The handler gets the source picture in p1 and fills in p2. It sets only the data there, so
    // the type picture_bmp checked below is not its doing. The source's type and bytes are copied
    // during the call for the checks that follow.
    host().register_code(api::slot_host_goodies_call, api::fourcc("CPIC"),
                         [&](void* p1, void* p2, void*) -> api::Host_result
                         {
                             const auto* source = static_cast<Host_picture*>(p1);
                             converted_type = source->type;
                             converted_data = bytes_of(*source);
                             host::Decoded_picture picture;
                             picture.width = 3;
                             picture.height = 2;
                             picture.pixels = six_pixels;
                             static_cast<Host_picture*>(p2)->data = host::encode_bmp(picture);
                             return 0;
                         });
    const Picture picture(Archi_image("photo.JPG", "C:\\Pictures\\").load_picture());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(converted_type, picture_jpeg);
    EXPECT_EQ(converted_data, "\xFF\xD8 jpeg data");
    EXPECT_EQ(picture->type, picture_bmp);

    // A refused conversion gives no picture; so does a host that answers a broken bitmap.
    host().register_code(api::slot_host_goodies_call, api::fourcc("CPIC"),
                         [](void*, void*, void*) -> api::Host_result
                         { return api::err_bad_argument; });
    EXPECT_EQ(Archi_image("photo.JPG", "C:\\Pictures\\").load_picture(), nullptr);
    host().register_code(api::slot_host_goodies_call, api::fourcc("CPIC"),
                         [](void*, void* p2, void*) -> api::Host_result
                         {
                             // The signature is right, but 20 bytes cannot hold the 14-byte file
                             // header and a 40-byte info header. A successful answer from the host
                             // is thus still checked before it is used.
                             GSHandle bad = BMAllocateHandle(20, 0, 0);
                             std::memcpy(*bad, "BM", 2);
                             static_cast<Host_picture*>(p2)->data = bad;
                             return 0;
                         });
    EXPECT_EQ(Archi_image("photo.JPG", "C:\\Pictures\\").load_picture(), nullptr);
}

TEST_F(Images, APictureLibraryPartIsFoundByName)
{
    ps::Tiff_sample sample;
    sample.width = 2;
    sample.height = 1;
    // One row of two grey samples, 0x00 and 0xFF, which come out as black and white.
    sample.rows = {std::string("\x00\xFF", 2)};
    sandbox->write_posix("Library/north2.tif", ps::tiff_file(sample));
    host::Project_part arrow;
    // Two kinds of part supply a picture in different ways. The part of type 11 has it in the file
    // at its location, while the one of type 4 carries a GIF in a section of its own. The third
    // part has no such section.
    arrow.type = 11;
    arrow.name = u"north2";
    arrow.file_name = u"north2.tif";
    arrow.location = "C:\\Library\\north2.tif";
    host::project_store(host()).add_part(arrow);
    host::Project_part stamp;
    stamp.type = 4;
    stamp.name = u"Stamp";
    stamp.file_name = u"Stamp.gsm";
    stamp.sections[{api::fourcc("GIFF"), 65535}] = {ps::gif_file(1, 1, {0x00FF00}, {0}), {}};
    host::project_store(host()).add_part(stamp);
    host::Project_part plain;
    plain.type = 4;
    plain.name = u"Plain";
    host::project_store(host()).add_part(plain);

    // Twice as wide as high, like the 2 x 1 picture, so fitting changes nothing.
    Archi_draw_target t = target(20, 10);
    Archi_image("north2", "").draw(&t);
    ASSERT_EQ(drawings().size(), 1u);
    EXPECT_EQ(pixels_of(*drawings().front()), (std::vector<std::int64_t>{0, 0xFFFFFF}));

    const Picture preview(Archi_image("Stamp", "").load_picture());
    ASSERT_NE(preview, nullptr);
    host::Decoded_picture decoded;
    ASSERT_TRUE(host::decode_bmp(bytes_of(*preview), decoded));
    EXPECT_EQ(decoded.pixels, std::vector<std::uint32_t>{0x00FF00});

    EXPECT_EQ(Archi_image("Plain", "").load_picture(), nullptr);   // no picture section
    EXPECT_EQ(Archi_image("Missing", "").load_picture(), nullptr); // no such part
    // The part was drawn successfully above. Spoiling its file shows that each load reads the file
    // again and does not reuse the earlier picture.
    sandbox->write_posix("Library/north2.tif", "II*\0 cut");
    EXPECT_EQ(Archi_image("north2", "").load_picture(), nullptr);
}

// Valid 1 x 1 bitmaps of 24 and 32 bits, and what each damage does to them.
struct Damage
{
    const char* name;
    std::string bytes;
};

// Works on its own copy, so good stays intact and calls can be nested. The four bytes from at must
// lie inside the string.
std::string set32(std::string bmp, std::size_t at, std::uint32_t value)
{
    std::memcpy(&bmp[at], &value, 4);
    return bmp;
}

std::string set16(std::string bmp, std::size_t at, std::uint16_t value)
{
    std::memcpy(&bmp[at], &value, 2);
    return bmp;
}

TEST_F(Images, ABitmapWhoseSizesPassItsDataIsRefused)
{
    // A row of 3 pixels takes 9 bytes, padded to 12. Two rows make 24, and with the headers of 14
    // and 40 bytes the file has 78. The limits below follow from these numbers.
    const std::string good = ps::bmp_24(3, 2, six_pixels);
    // Bitmap header fields, from the start of the file.
    constexpr std::size_t size_at = 14, width_at = 18, height_at = 22, planes_at = 26, bits_at = 28,
                          compression_at = 30, colours_at = 46;
    // Width 4 would still fit in 12 bytes per row, so 5 is the first width that needs more: 16
    // bytes, or 32 for both rows. Header size 78 - 13 = 65 ends at 79, one past the file. A height
    // of -2^31 has no positive counterpart in 32 bits. 0x40000000 colours of 4 bytes are 2^32
    // bytes, which becomes 0 in 32-bit arithmetic, so the size has to be computed in a wider type
    // or bounded first.
    const Damage damages[] = {
        {"cut by a byte", good.substr(0, good.size() - 1)},
        {"only the file header", good.substr(0, 14)},
        {"no signature", "XY" + good.substr(2)},
        {"header size past the end", set32(good, size_at, 0xFFFF)},
        {"header size past the end by one", set32(good, size_at, std::uint32_t(good.size() - 13))},
        {"a 12-byte header", set32(good, size_at, 12)},
        {"width beyond the rows", set32(good, width_at, 5)},
        {"width of 2^31 - 1", set32(good, width_at, 0x7FFFFFFF)},
        {"height beyond the rows", set32(good, height_at, 3)},
        {"top-down height beyond the rows", set32(good, height_at, std::uint32_t(-3))},
        {"height 0", set32(good, height_at, 0)},
        {"height -2^31", set32(good, height_at, 0x80000000)},
        {"width 0", set32(good, width_at, 0)},
        {"two planes", set16(good, planes_at, 2)},
        {"7 bits", set16(good, bits_at, 7)},
        {"colour count past the end", set32(good, colours_at, 0x40000000)},
        {"colour count of 2^32 - 1", set32(good, colours_at, 0xFFFFFFFF)},
        {"compressed rows", set32(good, compression_at, BI_RLE8)},
        {"bit-field masks past the end", set32(good, compression_at, BI_BITFIELDS)},
        {"more colours than 8 bits have", set32(set16(good, bits_at, 8), colours_at, 257)},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        // Each round replaces the same file, and the image is built afterwards, so it cannot show
        // an earlier case.
        write("bad.bmp", damage.bytes);
        GDI_clear_calls(dc);
        const Archi_image image("bad.bmp", "C:\\Pictures\\");
        EXPECT_EQ(image.load_picture(), nullptr);
        EXPECT_EQ(image.get_host_picture(), nullptr);
        // The values start at -1 so that the zeros below prove both were written.
        std::int32_t type = -1;
        std::intptr_t value = -1;
        image.get_dg_picture(type, value);
        EXPECT_EQ(type, 0);
        EXPECT_EQ(value, 0);
        Archi_draw_target t = target(10, 10);
        image.draw(&t);
        EXPECT_TRUE(drawings().empty());
        // Nothing handed out, nothing drawn, and the target untouched.
        EXPECT_EQ(t.width, 10);
        EXPECT_EQ(t.height, 10);
    }
    // Checked once after all cases: a single refused bitmap that stayed registered would show
    // here.
    EXPECT_EQ(Archi_image::pictures_handed_out(), 0u);

    // The same bitmap intact, also as a top-down one and with a colour table it does not need,
    // is drawn.
    const std::string variants[] = {good, set32(good, colours_at, 0),
                                    set32(good + std::string(8, '\0'), colours_at, 2)};
    // In the third variant two colours of 4 bytes push the pixels back by 8, and the 8 added bytes
    // make room for them: 78 + 8 = 86. Without them the rows would pass the end.
    for (const std::string& bytes : variants)
    {
        write("good.bmp", bytes);
        GDI_clear_calls(dc);
        Archi_draw_target t = target(10, 10);
        Archi_image("good.bmp", "C:\\Pictures\\").draw(&t);
        EXPECT_EQ(drawings().size(), 1u);
    }
}

TEST_F(Images, BitFieldAndPaletteBitmapsAreDrawnInTheirColours)
{
    // 2 x 1 pixels of 32 bits with masks that swap red and blue, after a 40-byte header.
    std::string masked = "BM";
    // File header, info header, three masks of 4 bytes and two pixels of 4 bytes: 74 bytes in all.
    // The pixels start at 66, behind the masks.
    ps::put32(masked, 14 + 40 + 12 + 8);
    ps::put32(masked, 0);
    ps::put32(masked, 14 + 40 + 12);
    ps::put32(masked, 40);
    ps::put32(masked, 2);
    ps::put32(masked, 1);
    ps::put16(masked, 1);
    ps::put16(masked, 32);
    ps::put32(masked, BI_BITFIELDS);
    // Fills the five remaining fields of the info header, which brings it to 40 bytes.
    for (int i = 0; i < 5; ++i)
        ps::put32(masked, 0);
    // Without masks, the low byte of a 32-bit pixel is blue. Here it is red, so a reader that
    // ignored the masks would swap the two colours.
    ps::put32(masked, 0x000000FF); // red
    ps::put32(masked, 0x0000FF00); // green
    ps::put32(masked, 0x00FF0000); // blue
    ps::put32(masked, 0x000000FF);
    // Red is the low byte 0x00, green 0x40 and blue 0x80, which gives the expected 0x004080.
    ps::put32(masked, 0x00804000);
    write("masked.bmp", masked);
    Archi_draw_target t = target(2, 1);
    Archi_image("masked.bmp", "C:\\Pictures\\").draw(&t);
    ASSERT_EQ(drawings().size(), 1u);
    EXPECT_EQ(pixels_of(*drawings().front()), (std::vector<std::int64_t>{0xFF0000, 0x004080}));

    // The same without room for the masks is refused.
    write("masked.bmp", masked.substr(0, 14 + 40 + 8));
    GDI_clear_calls(dc);
    Archi_image("masked.bmp", "C:\\Pictures\\").draw(&t);
    EXPECT_TRUE(drawings().empty());
}

TEST_F(Images, AFailingDrawingIsIgnored)
{
    const Archi_image blue(0, 0, 255, "", "");
    Archi_draw_target t = target(8, 8);
    DIB_fail_next_draw(true);
    EXPECT_NO_THROW(blue.draw(&t));
    DIB_fail_next_draw(false);
    blue.draw(&t);
    EXPECT_TRUE(drawings().empty());
    blue.draw(nullptr);
    blue.draw(&t);
    EXPECT_EQ(drawings().size(), 1u);
}

TEST_F(Images, DgPicturesNameAResourceOrPointAtABitmapHeader)
{
    const Archi_image resource(32560);
    EXPECT_EQ(resource.get_kind(), Archi_image::kind_resource);
    std::int32_t type = 0;
    std::intptr_t value = 0;
    resource.get_dg_picture(type, value);
    // Type 3 passes the resource id itself as the value. Nothing is loaded, so there is nothing to
    // release later.
    EXPECT_EQ(type, 3);
    EXPECT_EQ(value, 32560);
    EXPECT_EQ(Archi_image::pictures_handed_out(), 0u);

    const Archi_image green(0, 255, 0, "", "");
    green.get_dg_picture(type, value);
    // Type 2 passes the address of a bitmap's info header, behind the file header. The memory
    // stays registered as handed out until release_picture gets the same address.
    EXPECT_EQ(type, 2);
    ASSERT_NE(value, 0);
    BITMAPINFOHEADER header;
    std::memcpy(&header, reinterpret_cast<const void*>(value), sizeof header);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 8);
    EXPECT_EQ(Archi_image::pictures_handed_out(), 1u);
    // The first call takes the count from 1 to 0. The repeated address and that of a local
    // variable have to be recognised as not registered and left alone.
    Archi_image::release_picture(reinterpret_cast<const void*>(value));
    Archi_image::release_picture(reinterpret_cast<const void*>(value)); // once only
    Archi_image::release_picture(&header);                              // not one of them
    EXPECT_EQ(Archi_image::pictures_handed_out(), 0u);

    const Archi_image none("missing", "C:\\Pictures\\");
    // type and value still hold what the green image gave, so the zeros show that a failed load
    // overwrites both.
    none.get_dg_picture(type, value);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(value, 0);
}

TEST_F(Images, AnItemShowsTheHostPictureAndGivesTheOldOneBack)
{
    Probe_dialog dialog(100, log);
    // A modeless dialog stays open between the calls, so the item's picture can be read after each
    // change. It has to be closed at the end of the test.
    ASSERT_TRUE(dialog.open_modeless(true));
    const Archi_image red(255, 0, 0, "", "");
    dialog.set_item_image(7, &red);
    const DGPicture first = DGGetItemImage(dialog.get_id(), 7);
    ASSERT_NE(first, nullptr);
    // The item's picture is the address of a handle, not of the bytes. The data begins with "BM",
    // so the item gets the whole file, whereas get_dg_picture points past the file header.
    const GSHandle shown = *static_cast<GSHandle*>(first);
    ASSERT_TRUE(BMIsValidHandle(shown));
    EXPECT_EQ(std::string(*shown, 2), "BM");
    EXPECT_EQ(Archi_image::pictures_handed_out(), 1u);

    const Archi_image blue(0, 0, 255, "", "");
    // The new picture is handed out and the replaced one given back, so the count stays at 1
    // however often an item changes.
    dialog.set_item_image(7, &blue);
    EXPECT_NE(DGGetItemImage(dialog.get_id(), 7), nullptr);
    EXPECT_EQ(Archi_image::pictures_handed_out(), 1u); // the red one was released

    dialog.set_item_image(7, nullptr); // nothing without an image
    EXPECT_NE(DGGetItemImage(dialog.get_id(), 7), nullptr);
    const Archi_image missing("missing.bmp", "C:\\Pictures\\");
    // An image that cannot be loaded differs from no image at all: it empties the item and
    // releases the blue picture, which takes the count to 0.
    dialog.set_item_image(7, &missing);
    EXPECT_EQ(DGGetItemImage(dialog.get_id(), 7), nullptr);
    EXPECT_EQ(Archi_image::pictures_handed_out(), 0u);
    dialog.close_modeless();
}

TEST_F(Images, AFileThatCannotBeReadWholeGivesNothing)
{
    write("six.bmp", ps::bmp_24(3, 2, six_pixels));
    const IO::Location location("C:\\Pictures\\six.bmp");
    Host_picture record;
    // Each of the two injected I/O errors is used up by one read, since the successful read at the
    // end clears neither. The allocation failure is ended explicitly.
    IO::Faults::InjectOpenError(api::err_access_denied);
    EXPECT_FALSE(Archi_image::read_file(location, record));
    IO::Faults::InjectReadError(api::err_out_of_resources);
    EXPECT_FALSE(Archi_image::read_file(location, record));
    // A failed read must leave no handle behind, because the same record is used again for the
    // following reads.
    EXPECT_EQ(record.data, nullptr);
    BMInjectAllocationFailure(0);
    EXPECT_FALSE(Archi_image::read_file(location, record));
    BMClearAllocationFailure();
    EXPECT_FALSE(Archi_image::read_file(IO::Location("C:\\Pictures\\none.bmp"), record));
    ASSERT_TRUE(Archi_image::read_file(location, record));
    EXPECT_EQ(bytes_of(record), ps::bmp_24(3, 2, six_pixels));
    // The record is a plain local without the Picture deleter, so its handle has to be freed here.
    BMKillHandle(&record.data);
}

} // namespace
