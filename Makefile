# make run  - install what is missing, build, start the editor
# make test - install what is missing, build, run every test
# make bench, make fuzz - benchmarks and a fuzzing session (see README)

BUILD   ?= build
FUZZBUILD ?= build/fuzz-clang
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
FUZZ_SECONDS ?= 10
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run bench fuzz fuzz-build fuzz-smoke clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300
	@$(MAKE) --no-print-directory fuzz-smoke

run: build
	@if [ -x $(BUILD)/bin/quillvex ]; then \
		exec $(BUILD)/bin/quillvex; \
	elif [ -x $(BUILD)/bin/qvx ]; then \
		$(BUILD)/bin/qvx --help; \
	else \
		echo "The editor is not built yet: this checkout holds the libraries and their tests only."; \
	fi

bench: build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.5; done

# The fuzz targets need clang's libFuzzer; they get their own build folder, where only the
# fuzz targets and what they link are built.
$(FUZZBUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZBUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DQVX_BUILD_TESTS=OFF -DQVX_BUILD_BENCH=OFF -DQVX_LIBFUZZER=ON

fuzz-build: deps
	@if command -v clang++ >/dev/null 2>&1; then \
		$(MAKE) --no-print-directory $(FUZZBUILD)/build.ninja && \
		cmake --build $(FUZZBUILD) --target fuzz_targets -j $(JOBS); \
	else echo "clang is not installed: fuzz targets not built"; fi

# A short run of each fuzz target over its seed corpus, as a smoke test.
fuzz-smoke: fuzz-build
	@if [ -d $(FUZZBUILD)/bin ]; then \
		for f in $(FUZZBUILD)/bin/fuzz_*; do \
			[ -x "$$f" ] || continue; \
			name=$$(basename $$f); mkdir -p $(FUZZBUILD)/corpus/$$name; \
			$$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=0 $(FUZZBUILD)/corpus/$$name fuzz/seeds/$$name || exit 1; \
		done; \
	fi

# A longer fuzzing session: make fuzz FUZZ_SECONDS=300
fuzz: FUZZ_SECONDS=300
fuzz: fuzz-smoke

clean:
	rm -rf $(BUILD)
