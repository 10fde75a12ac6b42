// The host's picture conversion 'CPIC' as the add-on calls it through the table, and the
// readers behind it, on pictures made in memory: whole pictures read exactly, and damaged ones
// (cut short at every length, sizes that claim more than the data holds) refused.

#include "host/slots_pictures.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "platform/win/dib.h"
#include "support/picture_samples.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <string>

namespace api = platform::api;
namespace ps = picture_samples;

namespace
{

ps::Tiff_sample tiff_sample(int width, int height, int bits, int samples, int photometric,
                            int compression, int rows_per_strip)
{
    ps::Tiff_sample sample;
    sample.width = width;
    sample.height = height;
    sample.bits = bits;
    sample.samples = samples;
    sample.photometric = photometric;
    sample.compression = compression;
    sample.rows_per_strip = rows_per_strip;
    return sample;
}

const std::vector<std::uint32_t> four_colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// A 7 x 5 pattern with long runs (so the LZW codes refer back to strings of strings) and a
// change on every row.
std::vector<std::uint8_t> pattern_indices(int width, int height)
{
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indices.push_back(std::uint8_t(x < y ? 1 : (x + y) % 7 == 0 ? 3 : y % 3 == 0 ? 0 : 2));
    return indices;
}

std::vector<std::uint32_t> colours_of(const std::vector<std::uint8_t>& indices,
                                      const std::vector<std::uint32_t>& palette)
{
    std::vector<std::uint32_t> colours;
    for (std::uint8_t i : indices)
        colours.push_back(palette[i]);
    return colours;
}

// A JPEG of the pixels (0xRRGGBB, rows from the top) written by the system's libjpeg.
std::string jpeg_of(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    // Colour at full resolution, so that no colour bleeds across the blocks' edges.
    info.comp_info[0].h_samp_factor = 1;
    info.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(width) * 3);
    while (info.next_scanline < info.image_height)
    {
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t c =
                pixels[std::size_t(info.next_scanline) * std::size_t(width) + std::size_t(x)];
            row[3 * std::size_t(x)] = static_cast<unsigned char>(c >> 16);
            row[3 * std::size_t(x) + 1] = static_cast<unsigned char>(c >> 8);
            row[3 * std::size_t(x) + 2] = static_cast<unsigned char>(c);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}

// Holds its handle for the length of a test.
struct Handle
{
    explicit Handle(const std::string& bytes) : handle(BMAllocateHandle(GSSize(bytes.size()), 0, 0))
    {
        std::memcpy(*handle, bytes.data(), bytes.size());
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { BMKillHandle(&handle); }
    GSHandle handle;
};

class Pictures : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        host::install_picture_slots(host);
        handles_before = BMLiveHandleCount();
    }
    void TearDown() override { EXPECT_EQ(BMLiveHandleCount(), handles_before); }

    // 'CPIC' through the table; the converted picture is decoded and freed.
    api::Host_result convert(std::uint32_t type, const std::string& bytes,
                             host::Decoded_picture* result = nullptr)
    {
        Handle data(bytes);
        Host_picture source;
        source.type = type;
        source.data = data.handle;
        Host_picture target;
        target.type = picture_bmp;
        const auto dispatcher =
            api::slot_cast<api::host_dispatcher_fn>(host.slot(api::slot_host_goodies_call));
        const api::Host_result answer =
            dispatcher(0, api::fourcc("CPIC"), &source, &target, nullptr);
        EXPECT_EQ(source.data, data.handle); // the source stays the caller's
        if (answer != 0)
        {
            EXPECT_EQ(target.data, nullptr);
            return answer;
        }
        EXPECT_EQ(target.type, picture_bmp);
        const std::string bmp(*target.data, std::size_t(BMGetHandleSize(target.data)));
        DIB_layout layout;
        EXPECT_TRUE(DIB_check_file(bmp.data(), bmp.size(), layout));
        host::Decoded_picture decoded;
        EXPECT_TRUE(host::decode_bmp(bmp, decoded));
        if (result != nullptr)
            *result = decoded;
        BMKillHandle(&target.data);
        return answer;
    }

    host::Host host;
    std::int64_t handles_before = 0;
};

TEST_F(Pictures, AGifBecomesABmpOfTheSamePixels)
{
    const int width = 7, height = 5;
    const std::vector<std::uint8_t> indices = pattern_indices(width, height);
    for (const bool interlaced : {false, true})
    {
        SCOPED_TRACE(interlaced ? "interlaced" : "in order");
        host::Decoded_picture picture;
        ASSERT_EQ(convert(picture_gif,
                          ps::gif_file(width, height, four_colours, indices, interlaced), &picture),
                  api::err_ok);
        EXPECT_EQ(picture.width, width);
        EXPECT_EQ(picture.height, height);
        EXPECT_EQ(picture.pixels, colours_of(indices, four_colours));
    }
}

TEST_F(Pictures, ALargeGifRunsThroughEveryCodeSize)
{
    // Noise-like indices over 256 colours fill the code table past 4096 entries, so the
    // reader goes through every code size up to 12 and beyond a full table.
    const int width = 200, height = 160;
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < 256; ++i)
        palette.push_back(i * 0x010101);
    std::vector<std::uint8_t> indices;
    std::uint32_t seed = 12345;
    for (int i = 0; i < width * height; ++i)
    {
        seed = seed * 1103515245 + 12345;
        indices.push_back(std::uint8_t((seed >> 16) % 13 + (i % 97 == 0 ? 200 : 0)));
    }
    host::Decoded_picture picture;
    ASSERT_EQ(convert(picture_gif, ps::gif_file(width, height, palette, indices), &picture),
              api::err_ok);
    EXPECT_EQ(picture.pixels, colours_of(indices, palette));
}

TEST_F(Pictures, TiffImagesOfEverySupportedKindAreRead)
{
    struct Case
    {
        const char* name;
        ps::Tiff_sample sample;
        std::vector<std::uint32_t> expected;
    };
    std::vector<Case> cases;
    {
        ps::Tiff_sample rgb = tiff_sample(3, 2, 8, 3, 2, 1, 1);
        rgb.rows = {std::string("\xFF\0\0\0\xFF\0\0\0\xFF", 9),
                    std::string("\x10\x20\x30", 3) + std::string(6, '\x80')};
        cases.push_back({"rgb", rgb, {0xFF0000, 0x00FF00, 0x0000FF, 0x102030, 0x808080, 0x808080}});
        ps::Tiff_sample big = rgb;
        big.big_endian = true;
        big.rows_per_strip = 2;
        cases.push_back({"rgb big-endian in one strip", big, cases.back().expected});
        ps::Tiff_sample packed = rgb;
        packed.compression = 32773;
        cases.push_back({"rgb packbits", packed, cases.back().expected});
    }
    {
        ps::Tiff_sample grey = tiff_sample(4, 1, 8, 1, 1, 32773, 1);
        grey.rows = {std::string("\0\0\0\xFF", 4)};
        cases.push_back({"grey packbits", grey, {0, 0, 0, 0xFFFFFF}});
        ps::Tiff_sample white_is_zero = tiff_sample(8, 1, 1, 1, 0, 1, 1);
        white_is_zero.rows = {std::string("\xF0", 1)};
        cases.push_back({"bilevel, white is zero",
                         white_is_zero,
                         {0, 0, 0, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}});
    }
    {
        ps::Tiff_sample palette = tiff_sample(3, 1, 4, 1, 3, 1, 1);
        palette.colour_map.assign(48, 0);
        palette.colour_map[1] = 0xFFFF;      // red of entry 1
        palette.colour_map[16 + 2] = 0xFF00; // green of entry 2
        palette.rows = {std::string("\x12\x00", 2)};
        cases.push_back({"palette of 4 bits", palette, {0xFF0000, 0x00FF00, 0}});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        host::Decoded_picture picture;
        ASSERT_EQ(convert(picture_tiff, ps::tiff_file(c.sample), &picture), api::err_ok);
        EXPECT_EQ(picture.width, c.sample.width);
        EXPECT_EQ(picture.height, c.sample.height);
        EXPECT_EQ(picture.pixels, c.expected);
    }
}

TEST_F(Pictures, ABmpIsNormalisedTo24Bits)
{
    const std::vector<std::uint32_t> pixels = {0x112233, 0x445566, 0x778899,
                                               0xAABBCC, 0xDDEEFF, 0x000001};
    host::Decoded_picture picture;
    ASSERT_EQ(convert(picture_bmp, ps::bmp_24(3, 2, pixels), &picture), api::err_ok);
    EXPECT_EQ(picture.pixels, pixels);
}

TEST_F(Pictures, FormatsWithoutAReaderAndBadRecordsAreRefused)
{
    EXPECT_EQ(convert(picture_jpeg, "\xFF\xD8\xFF\xE0 jpeg"), api::err_bad_argument);
    EXPECT_EQ(convert(picture_pict, std::string(600, '\0')), api::err_bad_argument);
    EXPECT_EQ(convert(picture_none, "anything"), api::err_bad_argument);
    EXPECT_EQ(convert(picture_gif, "not a gif at all"), api::err_bad_argument);

    const auto dispatcher =
        api::slot_cast<api::host_dispatcher_fn>(host.slot(api::slot_host_goodies_call));
    const std::uint32_t cpic = api::fourcc("CPIC");
    Handle gif(ps::gif_file(2, 2, four_colours, {0, 1, 2, 3}));
    Host_picture source{picture_gif, 0, gif.handle};
    Host_picture target;
    target.type = picture_gif; // only BMP targets
    EXPECT_EQ(dispatcher(0, cpic, &source, &target, nullptr), api::err_bad_argument);
    target.type = picture_bmp;
    EXPECT_EQ(dispatcher(0, cpic, nullptr, &target, nullptr), api::err_bad_argument);
    EXPECT_EQ(dispatcher(0, cpic, &source, nullptr, nullptr), api::err_bad_argument);
    Host_picture empty{picture_gif, 0, nullptr};
    EXPECT_EQ(dispatcher(0, cpic, &empty, &target, nullptr), api::err_bad_argument);
    EXPECT_EQ(target.data, nullptr);
}

// A PICT, and a run-length coded bitmap whose data is damaged, each get a line in the report
// window saying why; a run-length coded bitmap that is whole converts.
TEST_F(Pictures, TheKindsTheHostCannotConvertAreNamedInItsReportWindow)
{
    std::string rle = ps::bmp_24(2, 2, {0, 0, 0, 0});
    const std::uint32_t rle8 = 1;
    std::memcpy(rle.data() + 30, &rle8, sizeof rle8);
    const std::vector<std::uint32_t> colours = {0x102030, 0xA0B0C0};
    // Two rows: 1 0 1 at the bottom, then 0 0 0 (the end of the bitmap skips the top row).
    const std::string whole = ps::rle_bmp(8, 3, 2, std::string("\x01\x01\x01\x00\x01\x01\x00\x01", 8),
                                          colours);
    host::Decoded_picture picture;
    ASSERT_EQ(convert(picture_bmp, whole, &picture), api::err_ok);
    EXPECT_EQ(picture.pixels, (std::vector<std::uint32_t>{0x102030, 0x102030, 0x102030, 0xA0B0C0,
                                                          0x102030, 0xA0B0C0}));
    struct Case
    {
        std::uint32_t type;
        std::string bytes;
        const char* named;
    };
    const Case cases[] = {
        {picture_pict, std::string(600, '\0'), "no PICT pictures"},
        {picture_bmp, rle,
         "run-length coded bitmap is damaged (RLE8 data in a bitmap of other than 8 bits"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.named);
        const std::size_t before = host.report_lines().size();
        EXPECT_EQ(convert(c.type, c.bytes), api::err_bad_argument);
        ASSERT_EQ(host.report_lines().size(), before + 1);
        EXPECT_NE(host.report_lines().back().text.find(c.named), std::string::npos);
    }
    // A picture of a kind the host reads but whose data is broken says nothing more.
    const std::size_t before = host.report_lines().size();
    EXPECT_EQ(convert(picture_gif, "not a gif at all"), api::err_bad_argument);
    EXPECT_EQ(host.report_lines().size(), before);
}

// A JPEG of four colour blocks converts to its colours (within what the compression loses); a
// damaged one (its header broken, its data cut short) is refused with the library's reason in
// the report window, and nothing is left allocated either way.
TEST_F(Pictures, AJpegIsConvertedAndADamagedOneRefusedWithTheReason)
{
    const int width = 32, height = 32;
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(four_colours[std::size_t((x / 16) + 2 * (y / 16))]);
    const std::string jpeg = jpeg_of(width, height, pixels);
    host::Decoded_picture picture;
    ASSERT_EQ(convert(picture_jpeg, jpeg, &picture), api::err_ok);
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);
    ASSERT_EQ(picture.pixels.size(), pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        for (const int shift : {0, 8, 16})
            ASSERT_LE(std::abs(int((picture.pixels[i] >> shift) & 0xFF) -
                               int((pixels[i] >> shift) & 0xFF)),
                      24)
                << "pixel " << i;

    struct Case
    {
        const char* what;
        std::string bytes;
    };
    std::string broken_header = jpeg;
    broken_header[3] = '\x01'; // the first marker after the start is no marker any more
    const Case cases[] = {
        {"not JPEG data at all", "\xFF\xD8\xFF\xE0 jpeg"},
        {"a broken header", broken_header},
        {"cut short in its data", jpeg.substr(0, jpeg.size() * 2 / 3)},
        {"cut short in its header", jpeg.substr(0, 40)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::size_t before = host.report_lines().size();
        EXPECT_EQ(convert(picture_jpeg, c.bytes), api::err_bad_argument);
        ASSERT_EQ(host.report_lines().size(), before + 1);
        const std::string& line = host.report_lines().back().text;
        EXPECT_EQ(line.rfind("The picture cannot be converted: its JPEG data cannot be read (", 0),
                  0u)
            << line;
        EXPECT_GT(line.size(), std::string("The picture cannot be converted: its JPEG data "
                                           "cannot be read ().")
                                   .size())
            << line;
    }
}

TEST_F(Pictures, PicturesCutShortAnywhereAreRefused)
{
    const std::string pictures[] = {
        ps::gif_file(7, 5, four_colours, pattern_indices(7, 5)),
        ps::gif_file(7, 5, four_colours, pattern_indices(7, 5), true),
        ps::bmp_24(3, 3, std::vector<std::uint32_t>(9, 0x123456)),
    };
    for (const std::string& whole : pictures)
    {
        // The GIF's trailer byte is not needed to read the image.
        const std::size_t needed = whole[0] == 'G' ? whole.size() - 1 : whole.size();
        for (std::size_t n = 0; n < needed; ++n)
        {
            SCOPED_TRACE(n);
            EXPECT_EQ(convert(whole[0] == 'G' ? picture_gif : picture_bmp, whole.substr(0, n)),
                      api::err_bad_argument);
        }
    }
    ps::Tiff_sample rgb = tiff_sample(2, 2, 8, 3, 2, 32773, 1);
    rgb.rows = {std::string(6, 'a'), std::string(6, 'b')};
    const std::string tiff = ps::tiff_file(rgb);
    for (std::size_t n = 0; n < tiff.size(); ++n)
    {
        SCOPED_TRACE(n);
        host::Decoded_picture picture;
        EXPECT_FALSE(host::decode_tiff(std::string_view(tiff).substr(0, n), picture));
    }
}

TEST_F(Pictures, SizesThatClaimMoreThanTheDataHoldsAreRefused)
{
    // A GIF claiming 65535 x 65535 pixels from a handful of bytes.
    std::string huge = ps::gif_file(1, 1, four_colours, {0});
    const std::size_t descriptor = huge.find(',', 13 + 12 + 8);
    huge[descriptor + 5] = huge[descriptor + 6] = huge[descriptor + 7] = huge[descriptor + 8] =
        '\xFF';
    EXPECT_EQ(convert(picture_gif, huge), api::err_bad_argument);

    // A TIFF whose strip lies past the end of the file.
    ps::Tiff_sample grey = tiff_sample(2, 1, 8, 1, 1, 1, 1);
    grey.rows = {std::string("\x01\x02", 2)};
    std::string tiff = ps::tiff_file(grey);
    host::Decoded_picture picture;
    ASSERT_TRUE(host::decode_tiff(tiff, picture));
    const std::size_t offsets_entry = tiff.find(std::string("\x11\x01\x04\x00", 4));
    ASSERT_NE(offsets_entry, std::string::npos);
    tiff[offsets_entry + 8] = '\xF0';
    EXPECT_FALSE(host::decode_tiff(tiff, picture));

    // A palette TIFF whose colour map is too short.
    ps::Tiff_sample palette = tiff_sample(2, 1, 8, 1, 3, 1, 1);
    palette.rows = {std::string("\x00\x01", 2)};
    palette.colour_map.assign(30, 0);
    EXPECT_FALSE(host::decode_tiff(ps::tiff_file(palette), picture));
}

} // namespace
