// JPEG reading and writing through libjpeg.
//
// libjpeg reports fatal errors by calling error_exit, which must not return. Ours records the
// message and longjmps back to the setjmp of the phase that called the library. Each phase is
// a function whose frame holds only plain C data, so no destructor is skipped by the jump; all
// C++ objects (buffers, the result) live in the callers, and the libjpeg object is destroyed
// by a guard whatever happens.

#include "platform/gdi/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi/BmpCodec.h"
#include "platform/rtl/Exceptions.h"

#include <jerror.h>
#include <jpeglib.h>

namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings: a file that ends early is an error (the rest of the picture would be made up);
// other warnings about recoverable damage are tolerated, as every viewer does.
void OnEmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) {
      (*cinfo->err->format_message)(cinfo, err->message);
      std::longjmp(err->jump, 1);
    }
    cinfo->err->num_warnings++;
  }
}

void OnOutputMessage(j_common_ptr) {}  // nothing goes to the terminal

void InitErrors(ErrorManager& em) {
  jpeg_std_error(&em.pub);
  em.pub.error_exit = OnErrorExit;
  em.pub.emit_message = OnEmitMessage;
  em.pub.output_message = OnOutputMessage;
  em.message[0] = 0;
}

[[noreturn]] void Fail(const ErrorManager& em) {
  throw EInvalidGraphic(std::string("Invalid JPEG image: ") + (em.message[0] ? em.message : "damaged data"));
}

struct DecodeState {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  bool created = false;
  ~DecodeState() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

// Phase 1: header and output parameters. Returns false after a libjpeg error.
bool ReadHeader(DecodeState* st, const uint8_t* data, size_t size, int scaleDenom) {
  if (setjmp(st->err.jump)) return false;
  jpeg_create_decompress(&st->cinfo);
  st->created = true;
  jpeg_mem_src(&st->cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
  jpeg_read_header(&st->cinfo, TRUE);
  switch (st->cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
      st->cinfo.out_color_space = JCS_GRAYSCALE;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      st->cinfo.out_color_space = JCS_CMYK;
      break;
    default:
      st->cinfo.out_color_space = JCS_RGB;
      break;
  }
  st->cinfo.scale_num = 1;
  st->cinfo.scale_denom = static_cast<unsigned int>(scaleDenom);
  jpeg_calc_output_dimensions(&st->cinfo);
  return true;
}

bool Start(DecodeState* st) {
  if (setjmp(st->err.jump)) return false;
  jpeg_start_decompress(&st->cinfo);
  return true;
}

// Phase 2: the rows, converted into the surface through a one-row buffer.
bool ReadRows(DecodeState* st, Surface* out, unsigned char* row) {
  if (setjmp(st->err.jump)) return false;
  const int w = out->Width();
  const int comps = st->cinfo.output_components;
  const bool adobe = st->cinfo.saw_Adobe_marker;
  while (st->cinfo.output_scanline < st->cinfo.output_height) {
    int y = int(st->cinfo.output_scanline);
    JSAMPROW rows[1] = {row};
    if (jpeg_read_scanlines(&st->cinfo, rows, 1) != 1) return false;
    uint8_t* d = out->ScanLine(y);
    for (int x = 0; x < w; ++x, d += 3) {
      const unsigned char* s = row + size_t(x) * size_t(comps);
      if (comps == 1) {
        d[0] = d[1] = d[2] = s[0];
      } else if (comps == 3) {
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
      } else {  // CMYK; Adobe writes it inverted
        int c = s[0], m = s[1], yy = s[2], k = s[3];
        if (!adobe) {
          c = 255 - c;
          m = 255 - m;
          yy = 255 - yy;
          k = 255 - k;
        }
        d[0] = uint8_t(yy * k / 255);
        d[1] = uint8_t(m * k / 255);
        d[2] = uint8_t(c * k / 255);
      }
    }
  }
  jpeg_finish_decompress(&st->cinfo);
  return true;
}

struct EncodeState {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  bool created = false;
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  ~EncodeState() {
    if (created) jpeg_destroy_compress(&cinfo);
    std::free(mem);
  }
};

bool Compress(EncodeState* st, const Surface* s, int quality, bool gray, bool progressive, uint32_t* px,
              unsigned char* row) {
  if (setjmp(st->err.jump)) return false;
  jpeg_create_compress(&st->cinfo);
  st->created = true;
  jpeg_mem_dest(&st->cinfo, &st->mem, &st->memSize);
  st->cinfo.image_width = JDIMENSION(s->Width());
  st->cinfo.image_height = JDIMENSION(s->Height());
  st->cinfo.input_components = gray ? 1 : 3;
  st->cinfo.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&st->cinfo);
  jpeg_set_quality(&st->cinfo, quality, TRUE);
  if (progressive) jpeg_simple_progression(&st->cinfo);
  jpeg_start_compress(&st->cinfo, TRUE);
  const int w = s->Width();
  while (st->cinfo.next_scanline < st->cinfo.image_height) {
    s->ReadRow(int(st->cinfo.next_scanline), 0, w, px);
    for (int x = 0; x < w; ++x) {
      uint32_t c = px[x];
      unsigned r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      if (gray) {
        row[x] = static_cast<unsigned char>((r * 299 + g * 587 + b * 114 + 500) / 1000);
      } else {
        row[3 * x] = static_cast<unsigned char>(r);
        row[3 * x + 1] = static_cast<unsigned char>(g);
        row[3 * x + 2] = static_cast<unsigned char>(b);
      }
    }
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&st->cinfo, rows, 1);
  }
  jpeg_finish_compress(&st->cinfo);
  return true;
}

}  // namespace

std::unique_ptr<Surface> DecodeJpeg(const uint8_t* data, size_t size, TJpegInfo* info, int scaleDenom) {
  if (scaleDenom != 1 && scaleDenom != 2 && scaleDenom != 4 && scaleDenom != 8) scaleDenom = 1;
  if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
    throw EInvalidGraphic("Invalid JPEG image: not a JPEG file");
  if (size > 0x7FFFFFFF) throw EInvalidGraphic("Invalid JPEG image: file too large");
  auto st = std::make_unique<DecodeState>();
  InitErrors(st->err);
  st->cinfo.err = &st->err.pub;
  if (!ReadHeader(st.get(), data, size, scaleDenom)) Fail(st->err);
  const int64_t fw = st->cinfo.image_width, fh = st->cinfo.image_height;
  if (fw < 1 || fh < 1 || fw > GDI_MAX_DIMENSION || fh > GDI_MAX_DIMENSION || fw * fh > PICTURE_MAX_PIXELS)
    throw EInvalidGraphic("Invalid JPEG image: picture too large (" + std::to_string(fw) + " x " +
                          std::to_string(fh) + ")");
  // Every 8 x 8 block of a real file costs at least a bit or two: a picture far larger than its
  // bytes could carry is damage (or a decompression bomb), not a photograph.
  if (fw * fh / 1024 > int64_t(size)) throw EInvalidGraphic("Invalid JPEG image: picture larger than its data");
  if (info) {
    info->Width = int(fw);
    info->Height = int(fh);
    info->Grayscale = st->cinfo.jpeg_color_space == JCS_GRAYSCALE;
    info->Progressive = st->cinfo.progressive_mode;
  }
  if (!Start(st.get())) Fail(st->err);
  const int ow = int(st->cinfo.output_width), oh = int(st->cinfo.output_height);
  const int comps = st->cinfo.output_components;
  if (ow < 1 || oh < 1 || (comps != 1 && comps != 3 && comps != 4))
    throw EInvalidGraphic("Invalid JPEG image: unsupported colour format");
  auto out = std::make_unique<Surface>(ow, oh, 24);
  std::vector<unsigned char> row(size_t(ow) * size_t(comps));
  if (!ReadRows(st.get(), out.get(), row.data())) Fail(st->err);
  return out;
}

std::vector<uint8_t> EncodeJpeg(const Surface& surface, int quality, bool grayscale, bool progressive) {
  if (quality < 1) quality = 1;
  if (quality > 100) quality = 100;
  auto st = std::make_unique<EncodeState>();
  InitErrors(st->err);
  st->cinfo.err = &st->err.pub;
  std::vector<uint32_t> px(size_t(surface.Width()));
  std::vector<unsigned char> row(size_t(surface.Width()) * 3);
  if (!Compress(st.get(), &surface, quality, grayscale, progressive, px.data(), row.data())) Fail(st->err);
  return std::vector<uint8_t>(st->mem, st->mem + st->memSize);
}
