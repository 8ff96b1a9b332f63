#pragma once

#include "driver/CPart.h"
#include "gfx/GObject.h"

#include <cstdint>

// The tube: 12 spokes around, 32 steps deep, one unit per step; its centre line bends with the phase and
// its walls carry one texture that wraps once around and scrolls toward the viewer.
constexpr int kTunnelSpokes = 12;
constexpr int kTunnelSteps = 32;
constexpr int kTunnelBands = 30; // drawn between steps 0..30; step 31 is computed but not drawn
constexpr int kTunnelGridSize = 32;

using TunnelGrid = float[kTunnelGridSize][kTunnelGridSize][3]; // [spoke][step]: x, y, z

// Every vertex of the tube for animation phase `phase` (whole 14-millisecond steps).
void BuildTunnelGrid(float phase, TunnelGrid& points);
// Grey level of band a: full for the near 21 bands, then fading by a tenth per band.
float TunnelBandGrey(int band);
// Texture u of spoke n (0..12, 12 closing the ring): the texture's width wraps once around, -0.25..0.75.
float TunnelU(int spoke);
// Texture v of step k: the height covers 31 steps and scrolls by one full height every 50 phase units.
float TunnelV(int step, float phase);

class CRealTunnel : public GObject {
public:
    CRealTunnel();
    void Render() override;       // rebuilds the grid from `phase` and draws the 30 bands
    void SetTexParams() override; // trilinear minification, linear magnification, wrap left repeating

    float phase = 0; // written by the scene before every Draw
    TunnelGrid points = {};
};

// Sixth scene: 18.4 seconds of flight through the tube.
class CTunnel : public CPart {
public:
    explicit CTunnel(SDL_Surface* screen);

    bool Init() override;
    void Start() override;
    void Stop() override;
    bool Draw() override; // false on the first reading past 18.4 s, after drawing that frame
    void Release() override;

private:
    CRealTunnel* tunnel = nullptr;
};
