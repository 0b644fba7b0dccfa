// Drawing with Cairo: a graphics port over a Cairo context, and files (PDF, PNG) drawn page by page.
#pragma once

#include "base/ReplacingFile.h"
#include "draw/IGraphicsPort.h"
#include "draw/StandaloneUnknown.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace host::draw {

class CairoGraphicsPort final : public StandaloneUnknown<IGraphicsPort> {
public:
    // Draws on `cr` (the port holds a reference to it). Glyphs are drawn with Cairo FreeType font faces
    // made from the face's font file, one per face for the whole process.
    explicit CairoGraphicsPort(cairo_t* cr);
    ~CairoGraphicsPort() override;

    void NewPath() override;
    void MoveTo(PMReal x, PMReal y) override;
    void LineTo(PMReal x, PMReal y) override;
    void ClosePath() override;
    void Rectangle(PMReal x, PMReal y, PMReal width, PMReal height) override;
    void Fill() override;
    void Stroke() override;
    void SetRGBColor(PMReal red, PMReal green, PMReal blue) override;
    void SetOpacity(PMReal opacity, int32 targets) override;
    void SetLineWidth(PMReal width) override;
    void SaveState() override;
    void RestoreState() override;
    void Translate(PMReal tx, PMReal ty) override;
    void Concat(PMReal a, PMReal b, PMReal c, PMReal d, PMReal tx, PMReal ty) override;
    using IGraphicsPort::Concat;
    void SelectFont(const host::font::Face* face, PMReal pointSize, PMReal horizontalScale,
                    PMReal verticalScale) override;
    void ShowGlyphs(const uint32* glyphs, const PMReal* xs, int32 count, PMReal y) override;

private:
    struct State {
        double red = 0, green = 0, blue = 0;
        double fillOpacity = 1, strokeOpacity = 1;
        const host::font::Face* face = nullptr;
        double pointSize = 0, horizontalScale = 1, verticalScale = 1;
    };
    cairo_t* fContext;
    State fState;
    std::vector<State> fSaved;
};

// A PDF (any number of pages, each with its own size) or PNG (exactly one page) being drawn. The file is
// written next to its path and replaces what is there only when Finish succeeds; an output that is not
// finished, or fails to write (a full disk), leaves no file behind and the old one as it was.
class CairoOutput {
public:
    enum class Format { kPDF, kPNG };
    // The format named by the file's extension (.pdf, .png, any case); none for others.
    static std::optional<Format> FormatOf(const std::string& path);

    // Nil, with `error` set, when the file cannot be made. PNG pages are drawn at `pngResolution`
    // pixels per inch on white.
    static std::unique_ptr<CairoOutput> Create(const std::string& path, Format format, std::string* error,
                                               double pngResolution = 144.0);
    ~CairoOutput();
    CairoOutput(const CairoOutput&) = delete;
    CairoOutput& operator=(const CairoOutput&) = delete;

    // Starts a page of `width` x `height` points and returns its port (valid until EndPage); nil when the
    // size is not positive and finite, a page is already open, or a PNG already has its page.
    IGraphicsPort* BeginPage(double width, double height);
    void EndPage();
    // Ends an open page, writes the file to disk and puts it in place. False, with `error` set, when drawing
    // or writing failed.
    bool Finish(std::string* error);
    int32 PageCount() const { return fPages; }

private:
    CairoOutput(const std::string& path, Format format, double resolution);

    std::string fPath;
    Format fFormat;
    double fResolution;
    base::ReplacingFile fFile;  // outlives the surface, which may still write while the destructor ends it
    cairo_surface_t* fSurface = nullptr;
    cairo_t* fContext = nullptr;
    CairoGraphicsPort* fPort = nullptr;
    int32 fPages = 0;
    bool fFinished = false;
    std::string fDrawError;  // the first page whose drawing Cairo refused
};

}  // namespace host::draw
