/*
 * Converts between packed ARGB colours and a hue, chroma and tone triple. Hue and chroma come from
 * CAM16 under one fixed set of viewing conditions, and tone is CIELAB L*. Hct::fromArgb runs the
 * model forward, from linear sRGB through XYZ and cone space to the opponent axes. argbFromHct
 * runs it backwards: greys come straight from L*, other colours come from a Newton search on J,
 * and when that search falls outside sRGB, bisectToLimit finds the most colourful colour of the
 * hue at the tone's luminance. The viewing conditions, the matrices and the critical planes are
 * function-local statics, built once on first use.
 */
#include "ui/theme/color/hct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace varn {

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

constexpr double pi = std::numbers::pi;

Vec3 multiply(const Mat3& m, const Vec3& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The product applies b before a, so multiply(multiply(a, b), v) equals multiply(a, multiply(b,
// v)).
Mat3 multiply(const Mat3& a, const Mat3& b)
{
    Mat3 product{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            product[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return product;
}

Mat3 inverse(const Mat3& m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                       - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                       + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Mat3 inv{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Cofactor of m[j][i], from the cyclic neighbours of row j and column i.
            const int r1 = (j + 1) % 3, r2 = (j + 2) % 3, c1 = (i + 1) % 3, c2 = (i + 2) % 3;
            // Taking rows and columns cyclically gives each cofactor its sign without a (−1)^(i+j)
            // factor. Storing it at inv[i][j] transposes it into the adjugate. The one matrix this
            // file inverts is scaledDiscountFromLinrgb.
            inv[i][j] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
        }
    }
    return inv;
}

// --- sRGB and CIE XYZ --------------------------------------------------------

// Linear sRGB (0–100 per channel) to XYZ under D65.
constexpr Mat3 xyzFromLinrgb = {
    {{0.41233895, 0.35762064, 0.18051042}, {0.2126, 0.7152, 0.0722}, {0.01932141, 0.11916382, 0.95034478}}};
constexpr Vec3 whitePointD65 = {95.047, 100.0, 108.883};

// CAM16's cone space from XYZ.
constexpr Mat3 cam16FromXyz = {
    {{0.401288, 0.650173, -0.051461}, {-0.250268, 1.204414, 0.045854}, {-0.002079, 0.048952, 0.953127}}};

std::uint32_t channel(std::uint32_t argb, int shift) { return (argb >> shift) & 0xFFu; }

std::uint32_t argbFromRgb(int red, int green, int blue)
{
    // Alpha is always 0xFF, so no colour built here is 0; findResultByJ uses 0 to mean no result.
    return 0xFF000000u | (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | std::uint32_t(blue);
}

// An encoded sRGB value, 0–1, to linear light, 0–100.
double linearFromEncoded(double normalized)
{
    // The sRGB curve: a straight segment near black and a power curve above it.
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

// An 8-bit sRGB channel to linear light, 0–100.
double linearized(std::uint32_t component) { return linearFromEncoded(component / 255.0); }

// Linear light, 0–100, to the sRGB scale 0–255, unrounded.
double trueDelinearized(double linear)
{
    const double normalized = linear / 100.0;
    // The inverse of linearFromEncoded, with its break point on the linear side.
    const double encoded =
        normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return encoded * 255.0;
}

// Rounds first, then clamps, so a linear value a little above 100 still gives 255 and a negative
// one gives 0.
int delinearized(double linear) { return std::clamp(int(std::round(trueDelinearized(linear))), 0, 255); }

std::uint32_t argbFromLinrgb(const Vec3& linrgb)
{
    return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

Vec3 linrgbFromArgb(std::uint32_t argb)
{
    return {linearized(channel(argb, 16)), linearized(channel(argb, 8)), linearized(channel(argb, 0))};
}

// --- CIELAB lightness --------------------------------------------------------

constexpr double labEpsilon = 216.0 / 24389.0;
constexpr double labKappa = 24389.0 / 27.0;

// CIELAB's cube root, with a straight segment below labEpsilon that keeps the slope finite at
// zero.
double labF(double t) { return t > labEpsilon ? std::cbrt(t) : (labKappa * t + 16.0) / 116.0; }

double labInvF(double ft)
{
    const double ft3 = ft * ft * ft;
    return ft3 > labEpsilon ? ft3 : (116.0 * ft - 16.0) / labKappa;
}

double yFromLstar(double lstar) { return 100.0 * labInvF((lstar + 16.0) / 116.0); }

// For white, y is 100, so L* is 116 · 1 − 16 = 100.
double lstarFromY(double y) { return 116.0 * labF(y / 100.0) - 16.0; }

// --- CAM16 -------------------------------------------------------------------

// The default viewing conditions: the sRGB white point, an adapting field of
// 200/π cd/m² at 20 % grey, a background of L* 50 and an average surround.
struct ViewingConditions {
    // makeDefaultViewingConditions fills these once: nc holds the surround factor f, and ncb is
    // set equal to nbb.
    double n, aw, nbb, ncb, c, nc, fl, flRoot, z;
    Vec3 rgbD;
};

ViewingConditions makeDefaultViewingConditions()
{
    // yFromLstar(50) is about 18.42, so the adapting luminance is about 11.73.
    const double adaptingLuminance = (200.0 / pi) * yFromLstar(50.0) / 100.0;
    const double backgroundLstar = 50.0;
    const double surround = 2.0;

    const Vec3 white = multiply(cam16FromXyz, whitePointD65);
    // A surround of 2 gives f = 1.0, which takes the upper interpolation at amount 1, so c is
    // 0.69.
    const double f = 0.8 + surround / 10.0;
    const auto lerp = [](double from, double to, double amount) { return (1.0 - amount) * from + amount * to; };
    const double c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    const double d = std::clamp(f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0)), 0.0, 1.0);
    // Each channel's factor is chosen so that, with full adaptation, the white's cone response
    // becomes 100.
    const Vec3 rgbD = {d * (100.0 / white[0]) + 1.0 - d, d * (100.0 / white[1]) + 1.0 - d,
                       d * (100.0 / white[2]) + 1.0 - d};
    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    const double fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    // The background's luminance relative to the white's, about 0.184.
    const double n = yFromLstar(backgroundLstar) / whitePointD65[1];
    const double z = 1.48 + std::sqrt(n);
    const double nbb = 0.725 / std::pow(n, 0.2);
    Vec3 whiteAdapted{};
    for (int i = 0; i < 3; ++i) {
        const double factor = std::pow(fl * rgbD[i] * white[i] / 100.0, 0.42);
        whiteAdapted[i] = 400.0 * factor / (factor + 27.13);
    }
    const double aw = (2.0 * whiteAdapted[0] + whiteAdapted[1] + 0.05 * whiteAdapted[2]) * nbb;
    // The initializer follows the field order, so ncb gets nbb and nc gets f.
    return {n, aw, nbb, nbb, c, f, fl, std::pow(fl, 0.25), z, rgbD};
}

const ViewingConditions& viewingConditions()
{
    static const ViewingConditions conditions = makeDefaultViewingConditions();
    return conditions;
}

// Linear sRGB (0–100) straight to the discounted, luminance-scaled cone
// responses that the post-adaptation compression takes; and back.
const Mat3& scaledDiscountFromLinrgb()
{
    // The scale holds fl · rgbD / 100 for each channel, which folds three steps into one matrix;
    // fromArgb applies the same factors one at a time.
    static const Mat3 matrix = [] {
        const ViewingConditions& vc = viewingConditions();
        Mat3 scale{};
        for (int i = 0; i < 3; ++i)
            scale[i][i] = vc.fl * vc.rgbD[i] / 100.0;
        return multiply(scale, multiply(cam16FromXyz, xyzFromLinrgb));
    }();
    return matrix;
}

const Mat3& linrgbFromScaledDiscount()
{
    static const Mat3 matrix = inverse(scaledDiscountFromLinrgb());
    return matrix;
}

double chromaticAdaptation(double component)
{
    const double af = std::pow(std::abs(component), 0.42);
    // copysign keeps a negative cone response negative, so colours outside the gamut map to
    // mirrored values and not to NaN.
    return std::copysign(400.0 * af / (af + 27.13), component);
}

double inverseChromaticAdaptation(double adapted)
{
    const double adaptedAbs = std::abs(adapted);
    // Responses beyond 400 would make the base negative; the clamp turns those into 0, which keeps
    // pow from returning NaN.
    const double base = std::max(0.0, 27.13 * adaptedAbs / (400.0 - adaptedAbs));
    return std::copysign(std::pow(base, 1.0 / 0.42), adapted);
}

// Eccentricity factor of CAM16's colourfulness for a hue.
double eccentricity(double hueRadians) { return 0.25 * (std::cos(hueRadians + 2.0) + 3.8); }

// The CAM16 hue (radians, −π…π) of a linear sRGB colour.
double hueOf(const Vec3& linrgb)
{
    // The same path as fromArgb, taken through the combined matrix; the result stays in radians.
    const Vec3 scaled = multiply(scaledDiscountFromLinrgb(), linrgb);
    const double rA = chromaticAdaptation(scaled[0]);
    const double gA = chromaticAdaptation(scaled[1]);
    const double bA = chromaticAdaptation(scaled[2]);
    const double a = (11.0 * rA - 12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    return std::atan2(b, a);
}

// --- Solving for a colour of given hue, chroma and tone --------------------------

double sanitizeRadians(double angle) { return std::fmod(angle + pi * 8.0, pi * 2.0); }

// Whether going counter-clockwise from a, one meets b before c.
bool areInCyclicOrder(double a, double b, double c) { return sanitizeRadians(b - a) < sanitizeRadians(c - a); }

bool isBounded(double x) { return 0.0 <= x && x <= 100.0; }

constexpr Vec3 yFromLinrgb = {0.2126, 0.7152, 0.0722};
// Real points have every coordinate in 0–100, so a negative first coordinate is enough to spot
// this value.
constexpr Vec3 noPoint = {-1.0, -1.0, -1.0};

// The n-th of the 12 edges of the linear sRGB cube, cut by the plane of
// luminance y; `noPoint` when the plane misses that edge.
Vec3 nthVertex(double y, int n)
{
    const double kR = yFromLinrgb[0], kG = yFromLinrgb[1], kB = yFromLinrgb[2];
    // Edges 0–3 run along red, 4–7 along green and 8–11 along blue, and coordA and coordB put the
    // other two channels at 0 or 100. At y = 50 every red edge misses (r would be about 235, 201
    // or negative), while edge 4 gives about {0, 69.9, 0}.
    const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
    const double coordB = n % 2 == 0 ? 0.0 : 100.0;
    if (n < 4) {
        const double r = (y - coordA * kG - coordB * kB) / kR;
        return isBounded(r) ? Vec3{r, coordA, coordB} : noPoint;
    }
    if (n < 8) {
        const double g = (y - coordB * kR - coordA * kB) / kG;
        return isBounded(g) ? Vec3{coordB, g, coordA} : noPoint;
    }
    const double b = (y - coordA * kR - coordB * kG) / kB;
    return isBounded(b) ? Vec3{coordA, coordB, b} : noPoint;
}

// The two corners of the gamut's cross-section at luminance y whose hues
// enclose the target hue.
std::array<Vec3, 2> bisectToSegment(double y, double targetHue)
{
    // The first vertex found seeds both ends, and `uncut` lets the second one in without the
    // ordering test. After that, only a vertex lying counter-clockwise between left and right
    // narrows the arc.
    Vec3 left = noPoint, right = noPoint;
    double leftHue = 0.0, rightHue = 0.0;
    bool initialized = false;
    bool uncut = true;
    for (int n = 0; n < 12; ++n) {
        const Vec3 mid = nthVertex(y, n);
        if (mid[0] < 0)
            continue;
        const double midHue = hueOf(mid);
        if (!initialized) {
            left = right = mid;
            leftHue = rightHue = midHue;
            initialized = true;
            continue;
        }
        if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
            uncut = false;
            // The new vertex replaces whichever end keeps the target hue inside the arc.
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rightHue = midHue;
            } else {
                left = mid;
                leftHue = midHue;
            }
        }
    }
    return {left, right};
}

Vec3 lerpPoint(const Vec3& source, double t, const Vec3& target)
{
    return {source[0] + (target[0] - source[0]) * t, source[1] + (target[1] - source[1]) * t,
            source[2] + (target[2] - source[2]) * t};
}

// The point of segment source–target whose `axis` coordinate is `coordinate`.
Vec3 setCoordinate(const Vec3& source, double coordinate, const Vec3& target, int axis)
{
    // The fraction along the segment: source 10, target 30 and coordinate 15 give 0.25. The two
    // coordinates must differ, which bisectToLimit checks first.
    return lerpPoint(source, (coordinate - source[axis]) / (target[axis] - source[axis]), target);
}

// Linear value of the boundary between 8-bit sRGB values i and i + 1; only
// these planes can change the rounded colour, so bisection stops on them.
const std::array<double, 255>& criticalPlanes()
{
    static const std::array<double, 255> planes = [] {
        std::array<double, 255> values{};
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = linearFromEncoded((double(i) + 0.5) / 255.0);
        return values;
    }();
    return planes;
}

// On the 0–255 scale, 100.3 has plane 99 below it (the boundary at 99.5) and plane 100 above it
// (at 100.5).
int criticalPlaneBelow(double x) { return int(std::floor(x - 0.5)); }
int criticalPlaneAbove(double x) { return int(std::ceil(x - 0.5)); }

// The edge of the gamut at luminance y in the direction of the target hue:
// the most colourful linear sRGB colour of that hue and luminance.
Vec3 bisectToLimit(double y, double targetHue)
{
    auto [left, right] = bisectToSegment(y, targetHue);
    double leftHue = hueOf(left);
    for (int axis = 0; axis < 3; ++axis) {
        // An axis on which both ends agree is skipped, which also keeps setCoordinate from
        // dividing by zero.
        if (left[axis] == right[axis])
            continue;
        int lPlane, rPlane;
        if (left[axis] < right[axis]) {
            lPlane = criticalPlaneBelow(trueDelinearized(left[axis]));
            rPlane = criticalPlaneAbove(trueDelinearized(right[axis]));
        } else {
            lPlane = criticalPlaneAbove(trueDelinearized(left[axis]));
            rPlane = criticalPlaneBelow(trueDelinearized(right[axis]));
        }
        // The loop ends once the two ends sit on neighbouring planes, or after 8 halvings.
        for (int i = 0; i < 8 && std::abs(rPlane - lPlane) > 1; ++i) {
            const int mPlane = int(std::floor((lPlane + rPlane) / 2.0));
            const Vec3 mid = setCoordinate(left, criticalPlanes()[mPlane], right, axis);
            const double midHue = hueOf(mid);
            // Keeps the target between left and the midpoint, the same test as in bisectToSegment.
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rPlane = mPlane;
            } else {
                left = mid;
                leftHue = midHue;
                lPlane = mPlane;
            }
        }
    }
    return lerpPoint(left, 0.5, right);
}

// Inverts CAM16 for the given hue and chroma, searching the lightness J whose
// colour has luminance y (Newton's method, taking fn'(J) ≈ 2·fn(J)/J since
// luminance grows about as J²). Returns 0 when that colour is outside sRGB.
std::uint32_t findResultByJ(double hueRadians, double chroma, double y)
{
    const ViewingConditions& vc = viewingConditions();
    // The starting guess treats luminance as growing with J², so y = 25 starts at J = 55.
    double j = std::sqrt(y) * 11.0;
    const double tInnerCoeff = 1.0 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double p1 = eccentricity(hueRadians) * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);
    for (int round = 0; round < 5; ++round) {
        const double jNormalized = j / 100.0;
        // Zero chroma or zero J leaves alpha at 0 and avoids a division by zero.
        const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jNormalized);
        const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
        const double ac = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
        const double p2 = ac / vc.nbb;
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
        const double a = gamma * hCos;
        const double b = gamma * hSin;
        const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
        const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
        const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
        const Vec3 scaled = {inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA),
                             inverseChromaticAdaptation(bA)};
        const Vec3 linrgb = multiply(linrgbFromScaledDiscount(), scaled);
        // A negative channel means this hue and chroma cannot be shown at this lightness in sRGB;
        // 0 tells argbFromHct to fall back.
        if (linrgb[0] < 0 || linrgb[1] < 0 || linrgb[2] < 0)
            return 0;
        const double fnj = yFromLinrgb[0] * linrgb[0] + yFromLinrgb[1] * linrgb[1] + yFromLinrgb[2] * linrgb[2];
        if (fnj <= 0)
            return 0;
        // Accepts the result after five rounds at most, or as soon as the luminance is within
        // 0.002.
        if (round == 4 || std::abs(fnj - y) < 0.002) {
            // The small margin above 100 absorbs rounding error; delinearized then clamps the
            // channel to 255.
            if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01)
                return 0;
            return argbFromLinrgb(linrgb);
        }
        // With y = 20, fnj = 25 and j = 40, the step is 5 · 40 / 50 = 4, so j becomes 36.
        j -= (fnj - y) * j / (2.0 * fnj);
    }
    return 0;
}

} // namespace

double sanitizeDegrees(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its argument, so −30 becomes 330 and 725 becomes 5.
    return degrees < 0 ? degrees + 360.0 : degrees;
}

double lstarFromArgb(std::uint32_t argb)
{
    const Vec3 linrgb = linrgbFromArgb(argb);
    // Row 1 of the matrix gives luminance Y; for white it sums to 100.
    return lstarFromY(xyzFromLinrgb[1][0] * linrgb[0] + xyzFromLinrgb[1][1] * linrgb[1]
                      + xyzFromLinrgb[1][2] * linrgb[2]);
}

std::uint32_t argbFromLstar(double lstar)
{
    // L* 50 gives Y of about 18.42, which is encoded as about 119 in each channel.
    const int component = delinearized(yFromLstar(lstar));
    return argbFromRgb(component, component, component);
}

Hct Hct::fromArgb(std::uint32_t argb)
{
    const ViewingConditions& vc = viewingConditions();
    const Vec3 cone = multiply(cam16FromXyz, multiply(xyzFromLinrgb, linrgbFromArgb(argb)));
    Vec3 adapted{};
    for (int i = 0; i < 3; ++i) {
        // Each channel is discounted for the illuminant, then scaled by fl / 100 before
        // compression; scaledDiscountFromLinrgb folds these same factors into its matrix.
        const double discounted = vc.rgbD[i] * cone[i];
        const double factor = std::pow(vc.fl * std::abs(discounted) / 100.0, 0.42);
        adapted[i] = std::copysign(400.0 * factor / (factor + 27.13), discounted);
    }
    const auto [rA, gA, bA] = adapted;
    // Opponent dimensions: red–green a, yellow–blue b.
    const double a = (11.0 * rA - 12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    // u and p2 are weighted sums of the adapted responses. p2 times nbb is the achromatic
    // response, which is compared with the white's aw to give J.
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;

    const double hue = sanitizeDegrees(std::atan2(b, a) * 180.0 / pi);
    const double achromatic = p2 * vc.nbb;
    const double j = 100.0 * std::pow(achromatic / vc.aw, vc.c * vc.z);
    const double p1 = 50000.0 / 13.0 * eccentricity(hue * pi / 180.0) * vc.nc * vc.ncb;
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(1.64 - std::pow(0.29, vc.n), 0.73) * std::pow(t, 0.9);
    // Tone is the L* of the luminance, not CAM16's J.
    return {hue, alpha * std::sqrt(j / 100.0), lstarFromArgb(argb)};
}

std::uint32_t argbFromHct(double hue, double chroma, double tone)
{
    // Near-zero chroma and tones at either end become greys; tone 0 gives 0xFF000000.
    if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999)
        return argbFromLstar(tone);
    const double hueRadians = sanitizeDegrees(hue) / 180.0 * pi;
    const double y = yFromLstar(tone);
    if (const std::uint32_t exact = findResultByJ(hueRadians, chroma, y); exact != 0)
        return exact;
    // Outside sRGB, the hue and tone are kept and the chroma is lowered to the most the gamut
    // allows at that luminance.
    return argbFromLinrgb(bisectToLimit(y, hueRadians));
}

} // namespace varn
