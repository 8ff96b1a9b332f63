# The two commands of the README: `make run` plays the show, `make test` runs every test.
# Both install what is missing first, then configure and build.

RUN_BUILD  := build/release
TEST_BUILD := build/test
FUZZ_BUILD := build/fuzz
ASAN_BUILD := build/asan
JOBS       ?= $(shell nproc)
# Debian's Python, which has the Pillow and NumPy that install-deps brings.
PYTHON     ?= /usr/bin/python3
XVFB       := xvfb-run -a -s "-screen 0 1024x768x24"
# GL tests and tools need a display; without one they get their own Xvfb.
ON_DISPLAY := $(if $(DISPLAY),,$(XVFB))

.PHONY: run test build test-build release release-arm64 test-arm64 fuzz music assets video bench seekbench sheet frames render-build ticks web \
    serve-web web-artwork web-bench preview preview-bench

run: build
	./$(RUN_BUILD)/show

build:
	@scripts/install-deps run
	@cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RUN_BUILD) -j$(JOBS) --target show

# The release archive and the Debian package, made from the show's release build into dist/ (tools/release/);
# the offline renderer draws the package's screenshots on a display.
release: build
	@scripts/install-deps release
	@$(ON_DISPLAY) cmake --build $(RUN_BUILD) -j$(JOBS) --target release

# The same for arm64, cross-built (tools/cross/) into build/arm64; this machine's renderer draws the screenshots.
ARM64_BUILD := build/arm64

release-arm64:
	@scripts/install-deps arm64
	@cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RUN_BUILD) -j$(JOBS) --target show-render
	@cmake -S . -B $(ARM64_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=tools/cross/aarch64-linux-gnu.cmake \
		-DRELEASE_NATIVE_RENDERER=$(CURDIR)/$(RUN_BUILD)/tools/render/show-render >/dev/null
	@$(ON_DISPLAY) cmake --build $(ARM64_BUILD) -j$(JOBS) --target release show-render

# The arm64 release checked on this machine under emulation (README: Releases): its frames against this
# machine's, its archive played, lintian on its package. Kept out of `make test` (ARM64_CHECKS), as the cross
# packages and the cross build would take it past its time; a plain ctest skips them with that reason.
test-arm64: release-arm64 test-build
	cd $(TEST_BUILD) && VROLP_ARM64_BUILD=$(CURDIR)/$(ARM64_BUILD) SDL_AUDIODRIVER=dummy \
		ctest --output-on-failure -R $(ARM64_CHECKS)

test-build:
	@scripts/install-deps test
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Release -DSHOW_TESTS=ON >/dev/null
	@cmake --build $(TEST_BUILD) -j$(JOBS)

# ctest in the current directory, then why each skipped test was skipped (ctest's summary names them only);
# with NO_SKIPS=1 (CI, as root with the network) a skipped test fails the run. It needs no display: every test
# that opens a window brings an X server of its own (tests/support/XvfbServer.h), whatever JOBS runs beside it.
ARM64_CHECKS = Arm64Release
CTEST = SDL_AUDIODRIVER=dummy ctest --output-on-failure -j$(JOBS) --output-junit ctest.xml -E $(ARM64_CHECKS)
SKIP_REASONS = status=$$?; $(PYTHON) $(CURDIR)/tests/skip_reasons.py $(if $(NO_SKIPS),--fail) ctest.xml \
	&& exit $$status

# The tests run twice: as built for the show, and under AddressSanitizer and UndefinedBehaviorSanitizer.
# The browser's tests (on out/web) run in the first pass only. None needs root: the release tests play the
# archive in a minimal root where the machine lets a user make one (README: "Releases").
test: test-build web
	cd $(TEST_BUILD) && $(CTEST); $(SKIP_REASONS)
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
		-DSHOW_TESTS=ON -DSHOW_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	@# The leak checker's own stop-the-world pass now and then crashes at a process's exit ("Tracer caught
	@# signal 11"), after the test has passed: a test that fails is run once more, and a real fault fails twice.
	cd $(ASAN_BUILD) && $(CTEST) --repeat until-pass:2; $(SKIP_REASONS)

# Regenerates every picture in data/, and the icon of the release packages and of the page, bit for bit; the
# show's build never runs this.
assets:
	@scripts/install-deps test
	$(PYTHON) tools/assets/build.py data

# The offline renderer (README: "Seeing the show without a screen"); everything it writes goes to out/.
RENDER := $(TEST_BUILD)/tools/render/show-render
EVERY  ?= 5
AT     ?= 1

# The tools' build needs none of the tests' packages; once `make test` has run, the same build has the tests.
render-build:
	@scripts/install-deps tools
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Release -DSHOW_TOOLS=ON >/dev/null
	@cmake --build $(TEST_BUILD) -j$(JOBS) --target show-render
	@mkdir -p out

# SCALE=WxH enlarges the video with nearest-neighbour scaling.
video: render-build
	@scripts/install-deps video
	$(ON_DISPLAY) $(RENDER) video $(if $(SCALE),--scale $(SCALE)) --out out/show.mp4

sheet: render-build
	$(ON_DISPLAY) $(RENDER) sheet --every $(EVERY) --out out/sheet.png

frames: render-build
	$(ON_DISPLAY) $(RENDER) frames --at $(AT) --out out/frames

# Per-scene tick times of the whole show (out/bench.json), then every micro-benchmark (bench_* targets).
bench: render-build
	@scripts/install-deps test
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Release -DSHOW_TESTS=ON >/dev/null
	@cmake --build $(TEST_BUILD) -j$(JOBS) --target benchmarks
	$(ON_DISPLAY) $(RENDER) bench >out/bench.json
	@for b in $(TEST_BUILD)/bench/*; do [ -x "$$b" ] || continue; echo "== $$b"; $(ON_DISPLAY) "$$b" || exit 1; done

# The live preview (README: "Making the show"), built beside the offline renderer. Its options pass through:
# AT=SECONDS or SCENE=N says where it starts, PAUSED=1 and MUTED=1 start it so (0 or empty: not so),
# WINDOW=WxH sizes the window.
PREVIEW := $(TEST_BUILD)/tools/preview/show-preview
GIVEN    = $(filter command line environment,$(origin $(1)))
SWITCHED = $(filter-out 0,$($(1)))

preview:
	@scripts/install-deps tools
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Release -DSHOW_TOOLS=ON >/dev/null
	@cmake --build $(TEST_BUILD) -j$(JOBS) --target show-preview
	$(ON_DISPLAY) $(PREVIEW) $(if $(call GIVEN,AT),--at $(AT)) $(if $(SCENE),--scene $(SCENE)) \
		$(if $(call SWITCHED,PAUSED),--paused) $(if $(call SWITCHED,MUTED),--muted) $(if $(WINDOW),--window $(WINDOW))

# How long the preview takes per scene to step a tick each way and to show a picture written anew; then how
# long saved code takes to show, on a copy of the sources, what failing code costs and 1,000 saves in a row;
# then the code test's stress case with 200 saves at random moments.
preview-bench:
	@scripts/install-deps test
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Release -DSHOW_TESTS=ON >/dev/null
	@cmake --build $(TEST_BUILD) -j$(JOBS) --target show-preview-bench test_preview_process
	$(ON_DISPLAY) $(TEST_BUILD)/tools/preview/show-preview-bench
	$(ON_DISPLAY) tools/preview/measure-code-reload
	cd $(TEST_BUILD) && SDL_AUDIODRIVER=dummy SHOW_PREVIEW_STRESS_SAVES=200 tests/test_preview_process \
		--gtest_filter='PreviewCodeStress.*'

# How long a seek to a random tick and a step of one tick take, per target scene (ShowSeek).
seekbench: render-build
	$(ON_DISPLAY) $(RENDER) seekbench

# What a viewer sees of the tick: the whole show in real time under Xvfb (per scene, how late frames start
# after their ticks and how long drawing plus the swap takes), then the tick source and the library's timer
# alone for 20 s (tools/tickmeter/measure-ticks). TICKS_OF=DIR measures the show and tick-alone of another
# build directory (an older build, say) with this build's probe. FIRST_PLAY=1 plays as on a machine that never
# ran the show: the GL driver's shader cache starts empty.
TICKS_OF ?= $(TEST_BUILD)

ticks:
	@scripts/install-deps test
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Release -DSHOW_TESTS=ON >/dev/null
	@cmake --build $(TEST_BUILD) -j$(JOBS) --target show tickprobe tick-alone
	FIRST_PLAY=$(FIRST_PLAY) tools/tickmeter/measure-ticks $(TEST_BUILD) 20 $(TICKS_OF)

# Regenerates the soundtrack data/muzon_dlya_tarvik.ogg bit for bit; the show's build never runs this.
music:
	@scripts/install-deps test
	$(PYTHON) tools/music/generate.py data/muzon_dlya_tarvik.ogg

# Fuzzes the way from picture bytes to uploaded textures and pixel buffers (tests/fuzz) with libFuzzer for
# FUZZ_SECONDS, starting from the show's own small pictures and the saved inputs. New crashing inputs, and
# inputs slower than 20 s (as timeouts), are written to $(FUZZ_BUILD)/; once fixed, copy them to
# tests/fuzz/inputs, which `make test` replays.
FUZZ_SECONDS ?= 300
fuzz:
	@scripts/install-deps fuzz
	@CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHOW_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_image_load
	@mkdir -p $(FUZZ_BUILD)/corpus
	cd $(FUZZ_BUILD) && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp \
	    $(ON_DISPLAY) ./tests/fuzz/fuzz_image_load -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=20 \
	    -rss_limit_mb=4096 corpus $(CURDIR)/tests/fuzz/inputs $(CURDIR)/data/jumphero $(CURDIR)/data/finding

# The show in a browser (README: "The show in a browser"): out/web/, built by Debian's emscripten, whose tools
# run on Debian's Python with Debian's Node modules. Its libraries live in a cache of ours that outlives the
# build directory (Debian's own is not the user's to write). A new cache starts with links to the libraries
# that Debian's package comes with, built from the same sources by the same compiler (only the source paths in
# their debug information and in compiler-rt's messages differ), so that the first build makes none of them,
# minutes on two cores; emscripten builds any other it needs into the cache.
WEB_BUILD := build/web
WEB_PORT  ?= 8000
EM_CACHE  ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/show-emscripten
EM_BUILT  := /usr/share/emscripten/cache/sysroot/lib/wasm32-emscripten
EM_LIBS   := $(EM_CACHE)/sysroot/lib/wasm32-emscripten
EMSCRIPTEN_ENV := PATH=/usr/bin:$$PATH NODE_PATH=/usr/share/nodejs EM_CACHE=$(EM_CACHE) EM_FROZEN_CACHE=

web:
	@scripts/install-deps web
	@if [ ! -d $(EM_CACHE) ] && [ -d $(EM_BUILT) ]; then mkdir -p $(EM_LIBS) && ln -s $(EM_BUILT)/* $(EM_LIBS)/; fi
	@$(EMSCRIPTEN_ENV) $(PYTHON) /usr/share/emscripten/emcmake.py cmake -S . -B $(WEB_BUILD) \
		-DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)

serve-web: web
	@echo "serving out/web on http://127.0.0.1:$(WEB_PORT)/"
	$(PYTHON) -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory out/web

# The page's picture in the system's media controls (src/driver/web/artwork/), a frame of the offline
# renderer's, committed: the browser build needs no renderer and no display.
web-artwork: render-build
	$(ON_DISPLAY) $(PYTHON) tools/web/artwork.py $(RENDER)

# The browser build measured in headless chromium (tools/web/measure-page): the page's weight gzipped, the time
# to its start screen, seeks, and each scene's median tick time in play mode beside `show-render bench`'s, with
# WebGL on chromium's own renderer and then on the display's GL driver (the one the bench draws with).
web-bench: web render-build
	$(ON_DISPLAY) $(RENDER) bench >out/bench.json
	$(ON_DISPLAY) $(PYTHON) tools/web/measure-page out/web out/bench.json

# Flashes (README: "Safe to watch"): every tick of the whole show in linear light from the offline renderer,
# counted by tools/flashes against the limit of three flashes a second (general, and red by both definitions),
# flashing at the limit for long and harmful regular patterns; out/flashes.png is the strip plot over the show,
# out/flashes.json the figures per tick, out/flashes.marks the seconds over and near the limit for the preview's
# timeline. Fails, naming the second, scene and field, when over a limit.
.PHONY: flashcheck
flashcheck: render-build
	$(ON_DISPLAY) $(PYTHON) tools/flashes/flashcheck.py --renderer $(RENDER) --plot out/flashes.png \
		--json out/flashes.json --marks out/flashes.marks
