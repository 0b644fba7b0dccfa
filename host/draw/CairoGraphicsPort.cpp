/*
 * Draws through Cairo: CairoGraphicsPort carries out IGraphicsPort calls on a Cairo context, and
 * CairoOutput writes pages of such ports to a PDF or PNG file. The port keeps colour, opacities
 * and font in its own State, which is saved and restored in step with cairo_save/cairo_restore,
 * and applies them only at Fill, Stroke and ShowGlyphs. Non-finite values and singular matrices
 * are dropped so that they do not put the context in an error state. Glyphs are drawn with Cairo
 * FreeType faces from a process-wide cache keyed by face id. A CairoOutput is used as Create, then
 * BeginPage/EndPage pairs, then Finish; its bytes go through WriteToFile into a ReplacingFile,
 * which Finish commits only when every step succeeded.
 */
#include "draw/CairoGraphicsPort.h"

#include "font/Face.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace host::draw {

namespace {

bool Finite(double v) { return std::isfinite(v); }
// Maps a colour or opacity into 0..1: 1.5 gives 1, -0.2 gives 0, and NaN gives 0.
double Unit(double v) { return Finite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// Cairo font faces, one per host face for the whole process. Each has its own FreeType face, opened from
// the font file, so that Cairo's sizing of it never touches the face the shaper measures with.
class CairoFaces {
public:
    static CairoFaces& Instance() {
        static CairoFaces* instance = new CairoFaces;  // lives until the process ends, like the faces
        return *instance;
    }

    // Nil when the font file cannot be opened.
    cairo_font_face_t* For(const host::font::Face& face) {
        // The result is cached even when it is nil (see the emplace below), so a font file that
        // cannot be opened is only tried once.
        auto it = fFaces.find(face.Id());
        if (it != fFaces.end()) return it->second;
        cairo_font_face_t* result = nullptr;
        FT_Face ft = nullptr;
        if (fLibrary && FT_New_Face(fLibrary, face.FilePath().c_str(), face.FaceIndex(), &ft) == 0) {
            // The Cairo face does not own `ft`. Attaching it as user data with FT_Done_Face as the
            // destroy function closes it when Cairo destroys the face.
            result = cairo_ft_font_face_create_for_ft_face(ft, 0);
            static cairo_user_data_key_t key;
            // When the user data is not attached, nothing else would close `ft`, so it is closed
            // here along with the failed Cairo face.
            if (cairo_font_face_status(result) != CAIRO_STATUS_SUCCESS ||
                cairo_font_face_set_user_data(result, &key, ft, [](void* p) { FT_Done_Face(FT_Face(p)); }) !=
                    CAIRO_STATUS_SUCCESS) {
                cairo_font_face_destroy(result);
                FT_Done_Face(ft);
                result = nullptr;
            }
        }
        fFaces.emplace(face.Id(), result);
        return result;
    }

private:
    CairoFaces() {
        // With no library, For returns nil for every face, and no glyphs are drawn.
        if (FT_Init_FreeType(&fLibrary) != 0) fLibrary = nullptr;
    }
    FT_Library fLibrary = nullptr;
    std::unordered_map<int, cairo_font_face_t*> fFaces;
};

// Cairo's writer of a file: appends to the base::ReplacingFile given as `file`.
cairo_status_t WriteToFile(void* file, const unsigned char* data, unsigned int length) {
    // Returning a write error makes Cairo stop writing the surface; Finish then reports the file's
    // own error.
    return static_cast<base::ReplacingFile*>(file)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                        : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

// Takes its own reference, which the destructor drops, so the caller's reference to `cr` is left
// to the caller.
CairoGraphicsPort::CairoGraphicsPort(cairo_t* cr) : fContext(cairo_reference(cr)) {}

CairoGraphicsPort::~CairoGraphicsPort() {
    // Leave the context as it was given, whatever the drawing left open.
    for (size_t i = 0; i < fSaved.size(); ++i) cairo_restore(fContext);
    cairo_destroy(fContext);
}

void CairoGraphicsPort::NewPath() { cairo_new_path(fContext); }

void CairoGraphicsPort::MoveTo(PMReal x, PMReal y) {
    // A non-finite point is skipped, so the path goes on from the point before it.
    if (Finite(x) && Finite(y)) cairo_move_to(fContext, x, y);
}

void CairoGraphicsPort::LineTo(PMReal x, PMReal y) {
    if (Finite(x) && Finite(y)) cairo_line_to(fContext, x, y);
}

void CairoGraphicsPort::ClosePath() { cairo_close_path(fContext); }

void CairoGraphicsPort::Rectangle(PMReal x, PMReal y, PMReal width, PMReal height) {
    if (Finite(x) && Finite(y) && Finite(width) && Finite(height)) cairo_rectangle(fContext, x, y, width, height);
}

void CairoGraphicsPort::Fill() {
    // The colour is set only now, because SetRGBColor just records it. That way fill and stroke
    // share one colour but use their own opacities.
    cairo_set_source_rgba(fContext, fState.red, fState.green, fState.blue, fState.fillOpacity);
    cairo_fill(fContext);
}

void CairoGraphicsPort::Stroke() {
    cairo_set_source_rgba(fContext, fState.red, fState.green, fState.blue, fState.strokeOpacity);
    cairo_stroke(fContext);
}

void CairoGraphicsPort::SetRGBColor(PMReal red, PMReal green, PMReal blue) {
    fState.red = Unit(red);
    fState.green = Unit(green);
    fState.blue = Unit(blue);
}

void CairoGraphicsPort::SetOpacity(PMReal opacity, int32 targets) {
    if (!Finite(opacity)) return;
    // `targets` is a bit set: with both bits, both opacities change.
    if (targets & kFillOpacity) fState.fillOpacity = Unit(opacity);
    if (targets & kStrokeOpacity) fState.strokeOpacity = Unit(opacity);
}

void CairoGraphicsPort::SetLineWidth(PMReal width) {
    // Negative or non-finite widths are ignored, and the previous width stays.
    if (Finite(width) && width >= 0) cairo_set_line_width(fContext, width);
}

void CairoGraphicsPort::SaveState() {
    cairo_save(fContext);
    // fSaved holds one entry per open cairo_save, which RestoreState and the destructor rely on to
    // match them.
    fSaved.push_back(fState);
}

void CairoGraphicsPort::RestoreState() {
    if (fSaved.empty()) return;  // Cairo would stop drawing for good on an unmatched restore
    cairo_restore(fContext);
    fState = fSaved.back();
    fSaved.pop_back();
}

void CairoGraphicsPort::Translate(PMReal tx, PMReal ty) {
    if (Finite(tx) && Finite(ty)) cairo_translate(fContext, tx, ty);
}

void CairoGraphicsPort::Concat(PMReal a, PMReal b, PMReal c, PMReal d, PMReal tx, PMReal ty) {
    // A singular or non-finite matrix would put the context in an error state for good.
    const double det = double(a) * double(d) - double(b) * double(c);
    // Example: a=1, b=0, c=0, d=0 gives det 0, so the call is ignored and the current transform
    // stays.
    if (!Finite(det) || std::fabs(det) < 1e-12 || !Finite(tx) || !Finite(ty)) return;
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, a, b, c, d, tx, ty);
    cairo_transform(fContext, &cm);
}

void CairoGraphicsPort::SelectFont(const host::font::Face* face, PMReal pointSize, PMReal horizontalScale,
                                   PMReal verticalScale) {
    fState.face = face;
    // A point size of 0 marks the font as unusable: ShowGlyphs then draws nothing.
    fState.pointSize = Finite(pointSize) && pointSize > 0 ? double(pointSize) : 0.0;
    // A scale that is not positive and finite falls back to 1, so it leaves that axis unscaled.
    auto scale = [](PMReal s) { return Finite(s) && s > 0 ? double(s) : 1.0; };
    fState.horizontalScale = scale(horizontalScale);
    fState.verticalScale = scale(verticalScale);
}

void CairoGraphicsPort::ShowGlyphs(const uint32* glyphs, const PMReal* xs, int32 count, PMReal y) {
    if (!fState.face || fState.pointSize <= 0 || !glyphs || !xs || count <= 0 || !Finite(y)) return;
    cairo_font_face_t* cf = CairoFaces::Instance().For(*fState.face);
    if (!cf) return;
    std::vector<cairo_glyph_t> out;
    out.reserve(size_t(count));
    for (int32 i = 0; i < count; ++i)
        if (glyphs[i] != host::font::kNoGlyph && Finite(xs[i])) out.push_back({glyphs[i], xs[i], y});
    if (out.empty()) return;
    cairo_set_font_face(fContext, cf);
    cairo_matrix_t fm;
    // Example: 12 points with a horizontal scale of 0.5 gives a matrix of 6 across and 12 down.
    cairo_matrix_init_scale(&fm, fState.pointSize * fState.horizontalScale, fState.pointSize * fState.verticalScale);
    cairo_set_font_matrix(fContext, &fm);
    cairo_set_source_rgba(fContext, fState.red, fState.green, fState.blue, fState.fillOpacity);
    cairo_show_glyphs(fContext, out.data(), int(out.size()));
}

// --- CairoOutput

std::optional<CairoOutput::Format> CairoOutput::FormatOf(const std::string& path) {
    // Only the text after the last dot counts: "Out.PDF" gives PDF, "a.pdf/b" gives none.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == "pdf") return Format::kPDF;
    if (ext == "png") return Format::kPNG;
    return std::nullopt;
}

CairoOutput::CairoOutput(const std::string& path, Format format, double resolution)
    : fPath(path), fFormat(format), fResolution(resolution), fFile(path) {}

std::unique_ptr<CairoOutput> CairoOutput::Create(const std::string& path, Format format, std::string* error,
                                                 double pngResolution) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::unique_ptr<CairoOutput>();
    };
    // Checked for both formats, although only PNG pages use the resolution.
    if (!Finite(pngResolution) || pngResolution <= 0 || pngResolution > 2400)
        return fail("the resolution must be above 0 and at most 2400 pixels per inch");
    std::unique_ptr<CairoOutput> out(new CairoOutput(path, format, pngResolution));
    // The file is written next to `path` and replaces it only once all of it is on disk (a PNG is written
    // at the end, a PDF as its pages are drawn); made now to find out whether it can be.
    if (out->fFile.Failed()) return fail(out->fFile.Error());
    if (format == Format::kPDF) {
        // Each page sets its own size.
        out->fSurface = cairo_pdf_surface_create_for_stream(&WriteToFile, &out->fFile, 595, 842);
        if (cairo_surface_status(out->fSurface) != CAIRO_STATUS_SUCCESS) return fail("cannot write " + path);
    }
    return out;
}

CairoOutput::~CairoOutput() {
    // Closes any open page first. Then it finishes a surface Finish did not, while fFile is still
    // alive to take the last bytes.
    EndPage();
    if (fSurface) {
        if (!fFinished) cairo_surface_finish(fSurface);
        cairo_surface_destroy(fSurface);
    }
}

IGraphicsPort* CairoOutput::BeginPage(double width, double height) {
    // Also refuses after Finish, and while a page is open.
    if (fFinished || fContext || !Finite(width) || !Finite(height) || width <= 0 || height <= 0) return nullptr;
    if (fFormat == Format::kPNG) {
        // Points are 1/72 inch: at 144 pixels per inch the scale is 2, so a 595 x 842 page becomes
        // 1190 x 1684 pixels.
        const double scale = fResolution / 72.0;
        const double pw = std::ceil(width * scale), ph = std::ceil(height * scale);
        if (fPages > 0 || pw > 32767 || ph > 32767) return nullptr;  // one page; Cairo's image size limit
        fSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(pw), int(ph));
        if (cairo_surface_status(fSurface) != CAIRO_STATUS_SUCCESS) return nullptr;
        fContext = cairo_create(fSurface);
        // The white is painted before scaling, and the image has no alpha, so undrawn areas come
        // out white.
        cairo_set_source_rgb(fContext, 1, 1, 1);
        cairo_paint(fContext);
        cairo_scale(fContext, scale, scale);
    } else {
        // The size must be set before the page's context is made, because each PDF page takes its
        // own size.
        cairo_pdf_surface_set_size(fSurface, width, height);
        fContext = cairo_create(fSurface);
    }
    fPort = new CairoGraphicsPort(fContext);
    return fPort;
}

void CairoOutput::EndPage() {
    if (!fContext) return;
    // Releasing the port restores any saves it left open and drops its reference to the context.
    fPort->Release();
    fPort = nullptr;
    if (fFormat == Format::kPDF) cairo_show_page(fContext);
    // Only the first failure is kept; pages are numbered from 1, so a failure on the second page
    // reads "page 2: …".
    if (cairo_status(fContext) != CAIRO_STATUS_SUCCESS && fDrawError.empty())
        fDrawError =
            std::string("page ") + std::to_string(fPages + 1) + ": " + cairo_status_to_string(cairo_status(fContext));
    cairo_destroy(fContext);
    fContext = nullptr;
    // Counted even when Cairo refused the page, so Finish's count of pages covers every page
    // begun.
    ++fPages;
}

bool CairoOutput::Finish(std::string* error) {
    EndPage();
    if (fFinished) return true;
    fFinished = true;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // Whatever fails, the file that was there stays as it was (the new one is removed with fFile).
    if (fPages == 0) return fail("nothing was drawn into " + fPath);
    if (fFile.Failed()) return fail(fFile.Error());  // Cairo reports it as a drawing error of its own
    if (!fDrawError.empty()) return fail("drawing failed on " + fDrawError);
    cairo_status_t status;
    if (fFormat == Format::kPNG) {
        // A PNG is encoded to the file in one go, only now.
        status = cairo_surface_write_to_png_stream(fSurface, &WriteToFile, &fFile);
    } else {
        // Finishing writes the remaining PDF data, which goes through WriteToFile.
        cairo_surface_finish(fSurface);
        status = cairo_surface_status(fSurface);
    }
    // Checked before Cairo's status, because a failed write shows up there only as a generic write
    // error.
    if (fFile.Failed()) return fail(fFile.Error());
    if (status != CAIRO_STATUS_SUCCESS) return fail("cannot write " + fPath + ": " + cairo_status_to_string(status));
    // Only here is the new file put in place of the old one.
    if (!fFile.Commit()) return fail(fFile.Error());
    return true;
}

}  // namespace host::draw
