#include "pdf/pdf_renderer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/utf8_bytes.h"

namespace scorvane {

namespace {

constexpr char kFontFamily[] = "DejaVu Sans Mono";
constexpr double kPointsPerUnit = 72.0 / kPaperUnitsPerInch;
constexpr double kLinePoints = kLineHeightUnits * kPointsPerUnit;
constexpr double kMeasuringSize = 1000;

template <auto Destroy>
struct CairoDeleter {
  template <typename T>
  void operator()(T* object) const {
    Destroy(object);
  }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoDeleter<cairo_surface_destroy>>;
using ContextPtr = std::unique_ptr<cairo_t, CairoDeleter<cairo_destroy>>;
using FacePtr = std::unique_ptr<cairo_font_face_t, CairoDeleter<cairo_font_face_destroy>>;
using ScaledFontPtr = std::unique_ptr<cairo_scaled_font_t, CairoDeleter<cairo_scaled_font_destroy>>;
using FontOptionsPtr =
    std::unique_ptr<cairo_font_options_t, CairoDeleter<cairo_font_options_destroy>>;

// One weight of the font: the face, its measures per point of size, and the glyphs of the
// characters met so far.
class FontWeight {
 public:
  FontWeight(cairo_font_weight_t weight, const cairo_font_options_t* options)
      : face_(cairo_toy_font_face_create(kFontFamily, CAIRO_FONT_SLANT_NORMAL, weight)) {
    cairo_matrix_t size;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&size, kMeasuringSize, kMeasuringSize);
    cairo_matrix_init_identity(&identity);
    measuring_.reset(cairo_scaled_font_create(face_.get(), &size, &identity, options));
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(measuring_.get(), &extents);
    ascent_ = extents.ascent / kMeasuringSize;
    height_ = (extents.ascent + extents.descent) / kMeasuringSize;
    cairo_text_extents_t letter;
    cairo_scaled_font_text_extents(measuring_.get(), "M", &letter);
    advance_ = letter.x_advance / kMeasuringSize;
  }

  cairo_font_face_t* face() const { return face_.get(); }
  double ascent() const { return ascent_; }  // per point of size
  double height() const { return height_; }
  double advance() const { return advance_; }
  bool usable() const {
    return cairo_scaled_font_status(measuring_.get()) == CAIRO_STATUS_SUCCESS && advance_ > 0 &&
           height_ > 0;
  }

  // The glyph indices that show the character (one, for this font).
  const std::vector<unsigned long>& Glyphs(const std::string& utf8) {
    auto found = glyphs_.find(utf8);
    if (found != glyphs_.end()) return found->second;
    std::vector<unsigned long>& indices = glyphs_[utf8];
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(measuring_.get(), 0, 0, utf8.data(),
                                         static_cast<int>(utf8.size()), &glyphs, &count, nullptr,
                                         nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
      for (int i = 0; i < count; ++i) indices.push_back(glyphs[i].index);
      cairo_glyph_free(glyphs);
    }
    return indices;
  }

 private:
  FacePtr face_;
  ScaledFontPtr measuring_;
  double ascent_ = 0;
  double height_ = 0;
  double advance_ = 0;
  std::map<std::string, std::vector<unsigned long>> glyphs_;
};

class PageDrawer {
 public:
  explicit PageDrawer(cairo_t* cr)
      : cr_(cr),
        options_(cairo_font_options_create()),
        regular_(CAIRO_FONT_WEIGHT_NORMAL, Options()),
        bold_(CAIRO_FONT_WEIGHT_BOLD, Options()) {
    if (!regular_.usable() || !bold_.usable()) {
      throw PdfWriteError(std::string("the font ") + kFontFamily + " cannot be used");
    }
  }

  void Draw(const TextRun& run) {
    FontWeight& font = run.modes.emphasised ? bold_ : regular_;
    // The glyphs fill the line from top to bottom, so box drawing joins from line to line, and
    // are stretched or squeezed to the printed pitch.
    double pitch = CharacterWidth(run.modes) * kPointsPerUnit;
    double size = kLinePoints / font.height();
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, pitch / font.advance(), 0, 0, size, 0, 0);
    cairo_set_font_face(cr_, font.face());
    cairo_set_font_matrix(cr_, &matrix);
    cairo_set_font_options(cr_, options_.get());

    double baseline = run.line * kLinePoints + font.ascent() * size;
    double x = kLeftMarginPoints + run.x * kPointsPerUnit;
    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    for (char32_t ch : run.text) {
      const std::string one(EncodeUtf8(ch).view());
      const std::vector<unsigned long>& indices = font.Glyphs(one);
      for (unsigned long index : indices) glyphs.push_back(cairo_glyph_t{index, x, baseline});
      clusters.push_back(
          cairo_text_cluster_t{static_cast<int>(one.size()), static_cast<int>(indices.size())});
      utf8 += one;
      x += pitch;
    }
    cairo_show_text_glyphs(cr_, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(),
                           static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
  }

 private:
  // Outline positions, not ones rounded to a screen's pixels.
  const cairo_font_options_t* Options() {
    cairo_font_options_set_hint_metrics(options_.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options_.get(), CAIRO_HINT_STYLE_NONE);
    return options_.get();
  }

  cairo_t* cr_;
  FontOptionsPtr options_;
  FontWeight regular_;
  FontWeight bold_;
};

// A PDF file written beside its place under a new name and renamed over it once complete, so
// that a failed write (a full disk) leaves neither part of a file nor a lost old one. The new
// file is made with O_EXCL: nothing is written through a link that stood there.
class PdfFileOutput {
 public:
  explicit PdfFileOutput(const std::string& path) : path_(path), temporary_(path + ".XXXXXX") {
    fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) throw PdfWriteError(path_ + ": " + std::strerror(errno));
  }
  ~PdfFileOutput() {
    if (fd_ >= 0) close(fd_);
    if (!committed_) unlink(temporary_.c_str());
  }
  PdfFileOutput(const PdfFileOutput&) = delete;
  PdfFileOutput& operator=(const PdfFileOutput&) = delete;

  // cairo's write function: the bytes to the new file, the first failure kept.
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto& output = *static_cast<PdfFileOutput*>(closure);
    while (output.error_ == 0 && length > 0) {
      ssize_t wrote = write(output.fd_, data, length);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        output.error_ = wrote < 0 ? errno : EIO;
        break;
      }
      data += wrote;
      length -= static_cast<unsigned int>(wrote);
    }
    return output.error_ == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
  }

  // Why the bytes could not be written, or what cairo said.
  std::string Failure(cairo_status_t status) const {
    return path_ + ": " + (error_ != 0 ? std::strerror(error_) : cairo_status_to_string(status));
  }

  // The complete file takes its place. cairo does not always pass a failed write on, so the
  // failure kept here is asked too.
  void Commit() {
    if (error_ != 0) throw PdfWriteError(Failure(CAIRO_STATUS_WRITE_ERROR));
    int closed = close(fd_);
    fd_ = -1;
    if (closed != 0) throw PdfWriteError(path_ + ": " + std::strerror(errno));
    // mkostemp makes the file for its owner alone; a PDF is for anyone to read, as fopen's is.
    mode_t mask = umask(0);
    umask(mask);
    chmod(temporary_.c_str(), 0666 & ~mask);
    if (rename(temporary_.c_str(), path_.c_str()) != 0) {
      throw PdfWriteError(path_ + ": " + std::strerror(errno));
    }
    committed_ = true;
  }

 private:
  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  int error_ = 0;
  bool committed_ = false;
};

}  // namespace

void WritePrintoutPdf(const Printout& printout, const std::string& path) {
  PdfFileOutput file(path);
  SurfacePtr surface(cairo_pdf_surface_create_for_stream(&PdfFileOutput::Write, &file,
                                                         kPagePointsWide, kPagePointsHigh));
  auto check = [&](cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) throw PdfWriteError(file.Failure(status));
  };
  check(cairo_surface_status(surface.get()));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "scorvane-pool pdf");
  ContextPtr cr(cairo_create(surface.get()));
  check(cairo_status(cr.get()));
  PageDrawer drawer(cr.get());
  cairo_set_source_rgb(cr.get(), 0, 0, 0);
  for (const PrintedPage& page : printout.pages) {
    for (const TextRun& run : page.runs) drawer.Draw(run);
    cairo_show_page(cr.get());
    check(cairo_status(cr.get()));
  }
  cr.reset();
  cairo_surface_finish(surface.get());
  check(cairo_surface_status(surface.get()));
  surface.reset();
  file.Commit();
}

void ReleaseFontCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace scorvane
