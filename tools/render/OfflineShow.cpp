#include "OfflineShow.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

OfflineShow::OfflineShow(const std::function<std::vector<CPart*>()>& create) {
    UseVirtualClock(kVirtualEpoch);
    show.parts = create();
}

OfflineShow::~OfflineShow() {
    ReleaseScenes(show);
}

bool OfflineShow::Init() {
    if (InitScenes(show))
        return true;
    std::puts("Unable to init parts");
    return false;
}

bool OfflineShow::Begin(int firstScene) {
    if (firstScene < 0 || firstScene >= SceneCount()) {
        show.quit = true;
        return firstScene == 0; // an empty scene table is a show that ends at once
    }
    BeginShow(show, firstScene);
    return true;
}

bool OfflineShow::Tick(const FrameHandler& onFrame) {
    AdvanceVirtualClock(kTickMicros);
    ++tick;
    const PresentedTick presented{tick, show.current};
    bool goOn = true;
    RunTick(show, [&] {
        goOn = onFrame(presented);
        SDL_GL_SwapBuffers();
    });
    return goOn;
}

bool OfflineShow::Play(const FrameHandler& onFrame, int lastTick) {
    while (Running() && (lastTick == 0 || tick < lastTick)) {
        if (tick >= kMaxShowTicks) {
            std::fprintf(stderr, "show-render: the show did not end within %.0f s of show time\n",
                         TickSeconds(tick));
            return false;
        }
        if (!Tick(onFrame))
            break;
    }
    return true;
}

std::string OfflineShow::SceneName(int index) const {
    const char* mangled = typeid(*show.parts[index]).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    const std::string qualified = status == 0 && name ? name.get() : mangled;
    const std::string::size_type scope = qualified.rfind("::");
    return scope == std::string::npos ? qualified : qualified.substr(scope + 2);
}
