#pragma once
// Draws the display tree with cairo onto ARGB32 image surfaces at any output size.
//
// The stage's 1280 x 768 design space is stretched to the output on each axis (exact fit). Vector
// content is drawn at output resolution. Per node: local transform, visibility, alpha and colour
// transform (both concatenated down the tree), glow and drop-shadow filters (blurred offscreen
// copies of the node's alpha) and masks. A Container draws its own graphics first, then its
// children in depth order.
//
// Unchanged content is copied from pictures kept between draws (see setShapeCache): vector
// shapes, text fields, filtered vector subtrees, and the stage's bottom layer (the background and
// the leading run of its children that stayed the same).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/TextField.h"
#include "runtime/render/Occlusion.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {
class Node;
class Stage;
class TextField;
}  // namespace rt

namespace rt::render {

// Stage (design) space to an output of w x h pixels, stretched on each axis.
Matrix exactFit(int outputWidth, int outputHeight);

// The colour the stage is cleared to before drawing (0xRRGGBB): the stage's backgroundColor.
uint32_t stageBackground(const Stage& stage);

// What a text field's pixels are made from (besides placement and colour transform).
struct TextKey {
    const void* layout = nullptr;
    std::string text, html, autoSize, language;
    std::vector<std::pair<std::pair<int, int>, TextFormat>> runs;
    TextFormat format;
    double boxW = 0, boxH = 0;
    bool multiline = false, wordWrap = false, embedFonts = false;
    bool operator==(const TextKey&) const = default;
    static TextKey of(const TextField& tf);
};

class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears `cr`'s target to the stage background and draws the stage stretched to w x h.
    void drawStage(cairo_t* cr, const Stage& stage, int outputWidth, int outputHeight);

    // Draws `root` and its subtree. `rootToDevice` maps root's local space (inside its own
    // transform, which is not applied) to the target's pixels. The root's visibility, alpha, colour
    // transform, filters and mask do apply. Draws over what the target already holds.
    void draw(cairo_t* cr, const Node& root, const Matrix& rootToDevice);

    // Counters of the last draw (for benchmarks and tests).
    struct Stats {
        int nodesDrawn = 0;
        int offscreens = 0;  // filtered or masked nodes drawn through an offscreen surface
        int cacheHits = 0;   // pictures copied from the caches (shapes, texts, filtered subtrees, layer)
        int textHits = 0;    // text fields copied from their cached pictures
        int layerNodes = 0;  // stage children copied with the cached bottom layer instead of drawn
        int hidden = 0;      // subtrees and graphics not drawn: opaque rectangles above cover them
    };
    const Stats& stats() const { return stats_; }

    // Shape cache: vector content drawn unchanged (same graphics, colour transform, scale, rotation
    // and sub-pixel position) in consecutive draws is kept as a bitmap and copied from then on.
    // On by default; entries not drawn for a few draws are dropped.
    void setShapeCache(bool on);
    bool shapeCache() const { return cacheOn_; }
    // Leaving out what opaque rectangles drawn later cover wholly (with the shape cache on; on by
    // default). Off, everything is painted; the pixels are the same either way.
    void setCulling(bool on) { cullingOn_ = on; }
    // The target of the next drawStage still holds what the last drawStage into it left there (a
    // window's own pixels, drawn into by nothing else). Then, while the bottom layer stays as it
    // is, the layer is copied only where what lies over it was or is now (and that is drawn as
    // always); the pixels are the same. Off by default; it holds for one draw.
    void setTargetKept(bool kept) { targetKept_ = kept; }
    // Forgets every picture, the bottom layer and the draw history, so the next draw is the first
    // (each run starts with it, so a run draws the same pixels whatever ran before it).
    void reset();
    // Filtered pure-vector subtrees that stay unchanged are kept after their filters the same way,
    // and so are text fields (text, formats, box, settings, colour transform and placement).
    // drawStage keeps the stage's background and its leading run of unchanged pure-vector children
    // as one bottom-layer picture, made once that run was the same for two draws in a row.
    // Pictures held now (shapes, texts and filtered subtrees).
    size_t cachedShapes() const;

private:
    struct Ctx;
    void drawNode(Ctx& cx, cairo_t* cr, const Node& n, const Matrix& parentM, const ColorTransform& parentCt,
                  bool isRoot, const Matrix* rootM);
    void drawVisible(Ctx& cx, cairo_t* cr, const Node& n, const Matrix& parentM, const ColorTransform& parentCt,
                     bool isRoot, const Matrix* rootM);
    void drawContent(Ctx& cx, cairo_t* cr, const Node& n, const Matrix& m, const ColorTransform& ct);
    void drawOffscreen(Ctx& cx, cairo_t* cr, const Node& n, const Matrix& parentM, const Matrix& m,
                       const ColorTransform& outerCt);
    void drawMaskShape(Ctx& cx, cairo_t* cr, const Node& n, const Matrix& m, int depth);
    void beginDraw(Ctx& cx, const Node& root, const Matrix& rootToDevice);
    bool drawStageLayered(cairo_t* cr, const Stage& stage, int w, int h, uint32_t background,
                          const std::unordered_set<const Node*>& masks);
    bool drawTextCached(cairo_t* cr, const TextField& tf, const Matrix& m, const ColorTransform& ct);

    // Scratch image surfaces kept between frames (filters, masks), reused when big enough.
    cairo_surface_t* scratch(int index, int w, int h, bool alphaOnly);
    std::vector<cairo_surface_t*> scratch_;

    void drawGraphicsCached(cairo_t* cr, const Node& owner, const Graphics& g, const Matrix& m,
                            const ColorTransform& ct);
    void sweepCache();
    struct CacheEntry {
        std::weak_ptr<const void> owner;
        Graphics graphics;
        Matrix linear;       // the matrix without its whole-pixel translation
        ColorTransform ct;
        cairo_surface_t* surface = nullptr;  // may be larger than w x h (a reused one)
        int ox = 0, oy = 0;  // surface origin from the whole-pixel translation
        int w = 0, h = 0;
        // The part of the picture that holds any colour, and whether all of it is opaque (then it
        // is copied over the target without blending).
        int partX = 0, partY = 0, partW = 0, partH = 0;
        bool opaque = false;
        bool pending = false;  // counted as pictured while hidden; drawn when first painted
        uint64_t lastUsed = 0;
        uint64_t signature = 0;  // filtered subtrees: a digest of everything that shapes the picture
        CacheEntry() = default;
        CacheEntry(const CacheEntry&) = delete;
        CacheEntry& operator=(const CacheEntry&) = delete;
        ~CacheEntry();
    };
    // Picture surfaces, taken from the freed ones when one fits (cleared to transparent).
    cairo_surface_t* newPicture(int w, int h);
    void freePicture(cairo_surface_t* s);
    void dropPicture(CacheEntry& e);
    // Whether a new picture of w x h pixels may be made in this draw: not over the fraction of the
    // output that is drawn directly, not over the total budget, not over this draw's share.
    bool mayFill(double w, double h) const;
    // Counts a new picture of w x h against the budgets.
    void account(CacheEntry& e, int w, int h);
    // Finds the part of e's picture that holds colour and whether it is all opaque.
    void analyze(CacheEntry& e);
    // Draws e's picture (e.w x e.h) with `draw`; false when no surface could be had.
    bool makePicture(CacheEntry& e, const std::function<void(cairo_t*)>& draw);
    // A new picture for e at device offset (x, y): made now, or while e is hidden only counted
    // (pending) and made when first painted. True when it is ready to paint.
    bool pictureReady(CacheEntry& e, int x, int y, int w, int h, const std::function<void(cairo_t*)>& draw);
    void paintEntry(cairo_t* cr, const CacheEntry& e, double x, double y) const;
    std::vector<cairo_surface_t*> spare_;
    long long sparePixels_ = 0;
    long long outputPixels_ = 0;  // of the target of the running draw
    long long filledPixels_ = 0;  // new pictures made in the running draw
    struct TextEntry : CacheEntry {
        TextKey key;
    };
    std::unordered_map<const Graphics*, CacheEntry> cache_;
    std::unordered_map<const Node*, TextEntry> textCache_;
    // The stage's bottom layer: background, stage graphics and the leading units of the draw order
    // that stayed the same (see LayerUnit in the source).
    struct Layer {
        cairo_surface_t* surface = nullptr;  // kept while unused, so a new layer needs no fresh memory
        bool valid = false;                  // whether it holds `units`
        int preparedRows = 0;                // rows of a new surface touched so far
        uint64_t head = 0;            // output size, matrix, background, stage graphics
        std::vector<uint64_t> units;  // digests of the units inside it
        // Cache entries drawn into it (kind, key), kept from expiring while it shows, so that
        // drawing them again when it breaks is a copy.
        std::vector<std::pair<int, const void*>> kept;
        ~Layer();
    };
    Layer layer_;
    uint64_t lastHead_ = 0;
    std::vector<uint64_t> lastUnits_;  // unit digests of the last draw
    std::vector<uint32_t> unitAge_;    // draws in a row each leading unit has stayed the same
    std::vector<std::pair<int, const void*>>* recording_ = nullptr;  // while drawing into the layer
    // Makes the layer surface w x h, touching a band of a new one per call; true once all of it is.
    bool layerReady(int w, int h);
    // Forgets what the layer holds; `release` also frees its surface.
    void dropLayer(bool release = false);
    void keep(int kind, const void* key) {
        if (recording_) recording_->push_back({kind, key});
    }
    std::unordered_map<const Node*, CacheEntry> filterCache_;
    // What of the stage is covered by opaque rectangles drawn later (found when the shape cache is
    // on and the stage is drawn; not painted then, except into the bottom layer, which must hold it).
    Occlusion occlusion_;
    bool culling_ = false;
    bool cullingOn_ = true;
    // The last drawStage, for drawing only what changed into a kept target: its target's pixels,
    // size and layer serial, and the device boxes of what it drew over the layer (x, y, w, h).
    bool targetKept_ = false;
    const void* lastTarget_ = nullptr;
    int lastW_ = 0, lastH_ = 0;
    uint64_t layerSerial_ = 0, lastSerial_ = 0;
    std::vector<std::array<int, 4>> lastTopBoxes_;
    // The device box (padded for filters and a pixel of smoothing) that a subtree may paint.
    Rect reach(const Ctx& cx, const Node& n, const Matrix& parentM, int depth) const;
    // While a hidden part is drawn: the caches are used and filled as usual, nothing is painted on
    // the target.
    bool ghost_ = false;
    // Finds the hidden parts for a draw of the stage into cr's target.
    void findHidden(cairo_t* cr, const Stage& stage, const Matrix& fit, const std::unordered_set<const Node*>& masks);
    bool hiddenNow(const Ctx& cx) const;
    bool cacheOn_ = true;
    uint64_t drawCount_ = 0;
    long long cachedPixels_ = 0;
    Stats stats_;
};

// The renderer used by the free functions below (loop thread only).
Renderer& defaultRenderer();

}  // namespace rt::render
