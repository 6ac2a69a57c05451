#include "jpegreducer.h"

#include "areascaler.h"

#include <QFile>
#include <QtGlobal>
#include <algorithm>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jerror.h>
#include <jpeglib.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to
// the call that set `jump`. Nothing with a destructor lives between the two.
struct ErrorManager
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;

    // The manager for a decoder's or encoder's `err`: fatal errors jump, messages stay quiet.
    jpeg_error_mgr *install()
    {
        jpeg_std_error(&manager);
        manager.error_exit = [](j_common_ptr info) {
            std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
        };
        manager.output_message = [](j_common_ptr) {};
        return &manager;
    }
};

// The file read in large pieces straight into the decoder's buffer: the standard source
// reads 4 KB at a time through a second copy, which costs 5 % of a photograph's decoding.
struct FileSource
{
    jpeg_source_mgr manager;
    std::FILE *file;
    JOCTET buffer[65536];
};

void startSource(j_decompress_ptr) { }

boolean fillSource(j_decompress_ptr info)
{
    auto *source = reinterpret_cast<FileSource *>(info->src);
    size_t count = std::fread(source->buffer, 1, sizeof source->buffer, source->file);
    if (count == 0) {
        // A file that ends early ends its image here, as the standard source does.
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xff;
        source->buffer[1] = JPEG_EOI;
        count = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = count;
    return TRUE;
}

void skipSource(j_decompress_ptr info, long count)
{
    jpeg_source_mgr *manager = info->src;
    while (count > long(manager->bytes_in_buffer)) {
        count -= long(manager->bytes_in_buffer);
        fillSource(info);
    }
    if (count > 0) {
        manager->next_input_byte += count;
        manager->bytes_in_buffer -= size_t(count);
    }
}

void endSource(j_decompress_ptr) { }

// Decoded rows, from the decoding thread to the scaling one: a ring of rows, how many were
// written, how many the reader is done with, and whether either side gave up.
struct Rows
{
    int width = 0;
    int capacity = 0;
    std::vector<quint32> pixels;
    int written = 0;
    int released = 0;
    bool failed = false;
    std::mutex lock;
    std::condition_variable changed;

    quint32 *row(int index) { return &pixels[size_t(index % capacity) * size_t(width)]; }
};

constexpr int kBatch = 16; // rows decoded at a time
constexpr int kCapacity = 64; // rows held between the two threads

// The decoding side; false when libjpeg gave up.
bool decode(jpeg_decompress_struct *info, ErrorManager *error, Rows *rows)
{
    if (setjmp(error->jump))
        return false;
    jpeg_start_decompress(info);
    JSAMPROW pointers[kBatch];
    while (info->output_scanline < info->output_height) {
        const int first = int(info->output_scanline);
        const int count = int(qMin<JDIMENSION>(kBatch, info->output_height - first));
        {
            std::unique_lock<std::mutex> hold(rows->lock);
            rows->changed.wait(hold, [&] {
                return rows->failed || first + count <= rows->released + rows->capacity;
            });
            if (rows->failed)
                return false;
        }
        for (int i = 0; i < count; ++i)
            pointers[i] = reinterpret_cast<JSAMPROW>(rows->row(first + i));
        int done = 0;
        while (done < count)
            done += int(jpeg_read_scanlines(info, pointers + done, JDIMENSION(count - done)));
        std::lock_guard<std::mutex> hold(rows->lock);
        rows->written = first + count;
        rows->changed.notify_all();
    }
    jpeg_finish_decompress(info);
    return true;
}

struct Output
{
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
};

struct Marker
{
    int code;
    std::vector<JOCTET> data;
};

// The markers that go along: comments, and the colour profile (which decides how the
// picture looks where colours are managed).
std::vector<Marker> keptMarkers(const jpeg_decompress_struct &info)
{
    static const char profile[] = "ICC_PROFILE"; // with its terminating zero
    std::vector<Marker> kept;
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        const bool isProfile = m->marker == JPEG_APP0 + 2 && m->data_length >= sizeof profile
            && std::equal(profile, profile + sizeof profile, m->data);
        if (m->marker == JPEG_COM || isProfile)
            kept.push_back({ m->marker, std::vector<JOCTET>(m->data, m->data + m->data_length) });
    }
    return kept;
}

// The scaling and encoding side, on its own thread; false when it gave up.
bool scaleAndEncode(jpeg_compress_struct *info, ErrorManager *error, Rows *rows, AreaScaler *scaler,
                    std::vector<uchar> *line, const std::vector<Marker> *markers)
{
    if (setjmp(error->jump))
        return false;
    jpeg_start_compress(info, TRUE);
    for (const Marker &marker : *markers)
        jpeg_write_marker(info, marker.code, marker.data.data(), unsigned(marker.data.size()));
    int added = 0;
    JSAMPROW pointer = line->data();
    for (int row = 0; row < int(info->image_height); ++row) {
        const int last = scaler->lastSourceRow(row);
        {
            std::unique_lock<std::mutex> hold(rows->lock);
            rows->changed.wait(hold, [&] { return rows->failed || rows->written > last; });
            if (rows->failed)
                return false;
        }
        for (; added <= last; ++added)
            scaler->addSourceRow(added, rows->row(added));
        {
            std::lock_guard<std::mutex> hold(rows->lock);
            rows->released = added;
            rows->changed.notify_all();
        }
        scaler->takeRow(row, line->data());
        jpeg_write_scanlines(info, &pointer, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

void giveUp(Rows *rows)
{
    std::lock_guard<std::mutex> hold(rows->lock);
    rows->failed = true;
    rows->changed.notify_all();
}

} // namespace

QByteArray JpegReducer::encode(const QString &path, int denominator, const QSize &target)
{
    // Read as it is decoded, a piece at a time: a photograph's file is megabytes.
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return QByteArray();
    auto source = std::make_unique<FileSource>();
    source->manager.init_source = startSource;
    source->manager.fill_input_buffer = fillSource;
    source->manager.skip_input_data = skipSource;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = endSource;
    source->manager.bytes_in_buffer = 0;
    source->manager.next_input_byte = nullptr;
    source->file = file;

    jpeg_decompress_struct in {};
    ErrorManager inError {};
    in.err = inError.install();
    jpeg_create_decompress(&in);
    jpeg_compress_struct out {};
    ErrorManager outError {};
    out.err = outError.install();
    jpeg_create_compress(&out);
    Output encoded;

    QByteArray result;
    Rows rows;
    std::vector<Marker> markers;
    volatile bool ready = false; // set before a jump back may land below
    if (!setjmp(inError.jump)) {
        in.src = &source->manager;
        jpeg_save_markers(&in, JPEG_COM, 0xffff);
        jpeg_save_markers(&in, JPEG_APP0 + 2, 0xffff);
        jpeg_read_header(&in, TRUE);
        // What Qt's decoder does for a colour JPEG: RGB at the slow, exact transform with
        // smooth chroma; written straight as 0xffRRGGBB words.
        in.scale_num = 1;
        in.scale_denom = unsigned(denominator);
        in.dct_method = JDCT_ISLOW;
        in.do_fancy_upsampling = TRUE;
        in.out_color_space = JCS_EXT_BGRX;
        jpeg_calc_output_dimensions(&in);
        const QSize reduced(int(in.output_width), int(in.output_height));
        // A size that the scale does not divide is rounded up by the decoder; Qt's reader
        // scales that to the divided size first, which this road does not.
        ready = in.jpeg_color_space == JCS_YCbCr && in.num_components == 3
            && in.image_width % unsigned(denominator) == 0
            && in.image_height % unsigned(denominator) == 0 && target.width() < reduced.width()
            && target.height() < reduced.height() && !target.isEmpty();
        if (ready) {
            markers = keptMarkers(in);
            rows.width = reduced.width();
            rows.capacity = kCapacity;
            rows.pixels.resize(size_t(rows.width) * size_t(rows.capacity));
        }
    }
    if (ready && !setjmp(outError.jump)) {
        jpeg_mem_dest(&out, &encoded.buffer, &encoded.size);
        out.image_width = JDIMENSION(target.width());
        out.image_height = JDIMENSION(target.height());
        out.input_components = 3;
        out.in_color_space = JCS_RGB;
        // Qt's encoder at its default quality 75 and with its optimised write.
        jpeg_set_defaults(&out);
        jpeg_set_quality(&out, 75, TRUE);
        out.optimize_coding = TRUE;
        out.density_unit = in.density_unit;
        out.X_density = in.X_density;
        out.Y_density = in.Y_density;
        out.write_JFIF_header = TRUE;
    } else {
        ready = false;
    }

    if (ready) {
        AreaScaler scaler(QSize(int(in.output_width), int(in.output_height)), target);
        std::vector<uchar> line(size_t(target.width()) * 3);
        bool encodedWell = false;
        std::thread encoder([&] {
            encodedWell = scaleAndEncode(&out, &outError, &rows, &scaler, &line, &markers);
            if (!encodedWell)
                giveUp(&rows);
        });
        const bool decodedWell = decode(&in, &inError, &rows);
        if (!decodedWell)
            giveUp(&rows);
        encoder.join();
        if (decodedWell && encodedWell && encoded.buffer)
            result = QByteArray(reinterpret_cast<const char *>(encoded.buffer), int(encoded.size));
    }
    jpeg_destroy_compress(&out);
    jpeg_destroy_decompress(&in);
    std::fclose(file);
    std::free(encoded.buffer);
    return result;
}
