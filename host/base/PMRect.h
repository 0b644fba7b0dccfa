// Plane geometry of the layout: points, rectangles, line segments and affine matrices, in points (1/72 in).
// y grows downward, as on a page. Rectangles are [left, right) x [top, bottom) with left <= right and
// top <= bottom once normalised.
#pragma once

#include "PMReal.h"

#include <algorithm>
#include <iosfwd>

class PMPoint {
public:
    constexpr PMPoint() = default;
    constexpr PMPoint(PMReal x, PMReal y) : fX(x), fY(y) {}
    constexpr PMReal X() const { return fX; }
    constexpr PMReal Y() const { return fY; }
    void X(PMReal x) { fX = x; }
    void Y(PMReal y) { fY = y; }
    friend bool operator==(const PMPoint& a, const PMPoint& b) { return a.fX == b.fX && a.fY == b.fY; }
    friend std::ostream& operator<<(std::ostream& os, const PMPoint& p);  // base/Printing.cpp

private:
    PMReal fX, fY;
};

class PMRect {
public:
    constexpr PMRect() = default;
    constexpr PMRect(PMReal left, PMReal top, PMReal right, PMReal bottom)
        : fLeft(left), fTop(top), fRight(right), fBottom(bottom) {}

    constexpr PMReal Left() const { return fLeft; }
    constexpr PMReal Top() const { return fTop; }
    constexpr PMReal Right() const { return fRight; }
    constexpr PMReal Bottom() const { return fBottom; }
    void Left(PMReal v) { fLeft = v; }
    void Top(PMReal v) { fTop = v; }
    void Right(PMReal v) { fRight = v; }
    void Bottom(PMReal v) { fBottom = v; }
    PMReal Width() const { return fRight - fLeft; }
    PMReal Height() const { return fBottom - fTop; }
    PMPoint LeftTop() const { return PMPoint(fLeft, fTop); }
    PMPoint RightBottom() const { return PMPoint(fRight, fBottom); }
    bool IsEmpty() const { return !(fRight > fLeft) || !(fBottom > fTop); }
    bool Contains(const PMPoint& p) const {
        return p.X() >= fLeft && p.X() <= fRight && p.Y() >= fTop && p.Y() <= fBottom;
    }
    void MoveBy(PMReal dx, PMReal dy) {
        fLeft += dx;
        fRight += dx;
        fTop += dy;
        fBottom += dy;
    }
    // Moves every side in by the given amounts (negative: out).
    void Inset(PMReal dx, PMReal dy) {
        fLeft += dx;
        fRight -= dx;
        fTop += dy;
        fBottom -= dy;
    }

    friend bool operator==(const PMRect& a, const PMRect& b) {
        return a.fLeft == b.fLeft && a.fTop == b.fTop && a.fRight == b.fRight && a.fBottom == b.fBottom;
    }
    friend std::ostream& operator<<(std::ostream& os, const PMRect& r);  // base/Printing.cpp

private:
    PMReal fLeft, fTop, fRight, fBottom;
};

// The overlap of two rectangles; an empty rectangle (right <= left or bottom <= top) when they do not meet.
inline PMRect Intersection(const PMRect& a, const PMRect& b) {
    return PMRect(std::max(a.Left().Get(), b.Left().Get()), std::max(a.Top().Get(), b.Top().Get()),
                  std::min(a.Right().Get(), b.Right().Get()), std::min(a.Bottom().Get(), b.Bottom().Get()));
}

// A horizontal or vertical extent: the vertical edges of a line's bounds, for instance.
class PMLineSeg {
public:
    constexpr PMLineSeg() = default;
    constexpr PMLineSeg(PMReal left, PMReal top, PMReal right, PMReal bottom)
        : fLeft(left), fTop(top), fRight(right), fBottom(bottom) {}
    constexpr PMReal Left() const { return fLeft; }
    constexpr PMReal Top() const { return fTop; }
    constexpr PMReal Right() const { return fRight; }
    constexpr PMReal Bottom() const { return fBottom; }
    PMReal Width() const { return fRight - fLeft; }
    PMReal Height() const { return fBottom - fTop; }
    friend bool operator==(const PMLineSeg&, const PMLineSeg&) = default;

private:
    PMReal fLeft, fTop, fRight, fBottom;
};

// An affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).
class PMMatrix {
public:
    constexpr PMMatrix() = default;
    constexpr PMMatrix(PMReal a, PMReal b, PMReal c, PMReal d, PMReal tx, PMReal ty)
        : fA(a), fB(b), fC(c), fD(d), fTx(tx), fTy(ty) {}
    static constexpr PMMatrix Translation(PMReal dx, PMReal dy) { return PMMatrix(1, 0, 0, 1, dx, dy); }
    static constexpr PMMatrix Scale(PMReal sx, PMReal sy) { return PMMatrix(sx, 0, 0, sy, 0, 0); }

    PMReal A() const { return fA; }
    PMReal B() const { return fB; }
    PMReal C() const { return fC; }
    PMReal D() const { return fD; }
    PMReal Tx() const { return fTx; }
    PMReal Ty() const { return fTy; }

    PMPoint Transform(const PMPoint& p) const {
        return PMPoint(fA * p.X() + fC * p.Y() + fTx, fB * p.X() + fD * p.Y() + fTy);
    }
    void TransformPoint(PMPoint* p) const {
        if (p) *p = Transform(*p);
    }
    // The bounding box of the transformed corners.
    PMRect Transform(const PMRect& r) const {
        const PMPoint c[4] = {Transform(PMPoint(r.Left(), r.Top())), Transform(PMPoint(r.Right(), r.Top())),
                              Transform(PMPoint(r.Right(), r.Bottom())), Transform(PMPoint(r.Left(), r.Bottom()))};
        double l = c[0].X(), t = c[0].Y(), rr = c[0].X(), b = c[0].Y();
        for (const PMPoint& p : c) {
            l = std::min(l, p.X().Get());
            rr = std::max(rr, p.X().Get());
            t = std::min(t, p.Y().Get());
            b = std::max(b, p.Y().Get());
        }
        return PMRect(l, t, rr, b);
    }
    // The transform that applies `first`, then this one.
    PMMatrix Concat(const PMMatrix& first) const {
        return PMMatrix(fA * first.fA + fC * first.fB, fB * first.fA + fD * first.fB, fA * first.fC + fC * first.fD,
                        fB * first.fC + fD * first.fD, fA * first.fTx + fC * first.fTy + fTx,
                        fB * first.fTx + fD * first.fTy + fTy);
    }
    // Appends a translation applied after this transform.
    void Translate(PMReal dx, PMReal dy) {
        fTx += dx;
        fTy += dy;
    }
    // The inverse; the identity when the matrix cannot be inverted.
    PMMatrix Inverse() const {
        const double det = fA * fD - fB * fC;
        if (std::fabs(det) < 1e-12) return PMMatrix();
        const double ia = fD / det, ib = -fB / det, ic = -fC / det, id = fA / det;
        return PMMatrix(ia, ib, ic, id, -(ia * fTx + ic * fTy), -(ib * fTx + id * fTy));
    }
    friend bool operator==(const PMMatrix&, const PMMatrix&) = default;

private:
    PMReal fA = 1, fB = 0, fC = 0, fD = 1, fTx = 0, fTy = 0;
};
