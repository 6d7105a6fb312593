# Thin entry points; the work is in scripts/.
.PHONY: run test bench build gallery

run:
	bash scripts/run.sh

test:
	bash scripts/test.sh

bench:
	bash scripts/bench.sh

build:
	bash scripts/build.sh

gallery:
	bash scripts/gallery.sh
