#pragma once

#include <cstdint>

class GPixMap;

// Three words that slide in from beyond the left edge of the screen over a background, one after another,
// each on its own row, at thresholds of scene time; the title and end scenes differ only in this table.
struct WordSlideScript {
    static constexpr int kWords = 3;
    struct Word {
        const char* path;
        float y; // design pixels: the word's row
    };
    const char* background;
    Word words[kWords];              // in the order they slide in
    int drawOrder[kWords];           // indices into words, drawn first to last
    uint32_t thresholds[kWords + 1]; // state n moves on once t (microseconds) is greater than thresholds[n]
};

class WordSlide {
public:
    static constexpr float kStartX = -1024;  // design pixels: wholly left of the screen
    static constexpr float kSlideStep = 200; // design pixels per frame

    explicit WordSlide(const WordSlideScript& script);
    ~WordSlide();
    WordSlide(const WordSlide&) = delete;
    WordSlide& operator=(const WordSlide&) = delete;

    void Init();
    // One frame at scene time t: draws everything, then acts on the state once. False once the state that
    // follows the last threshold is reached, one frame after t passes it.
    bool Draw(uint32_t t);
    void Release();

private:
    static constexpr uint32_t kFinished = WordSlideScript::kWords + 1;

    const WordSlideScript& script;
    GPixMap* background = nullptr;
    GPixMap* words[WordSlideScript::kWords] = {};
    float wordX[WordSlideScript::kWords] = {kStartX, kStartX, kStartX};
    uint32_t state = 0; // 0 waiting, n (1 to 3) word n - 1 sliding, 4 finished
};
