#pragma once

class GPixMap;

// Six clouds drifting along the top of the screen, three to the right and three to the left, from places
// and at speeds drawn at random once. Both mushroom scenes have their own.
class Clouds {
public:
    static constexpr int kCount = 6;

    struct Motion {
        float x, y;  // design pixels
        float speed; // design pixels added to x after each frame drawn
    };

    Clouds();
    ~Clouds();
    Clouds(const Clouds&) = delete;
    Clouds& operator=(const Clouds&) = delete;

    // Loads the six pictures, then makes 18 draws of rand(), cloud by cloud, in the order x, y, speed.
    void Init();
    // Places and draws every cloud, then moves each by its speed: the clouds keep pace with frames, not time.
    void Draw();
    void Release();

private:
    GPixMap* clouds[kCount];
    Motion motion[kCount];
};
