// Adds profiles record by record with Polars (nodejs-polars: lazy, multi-threaded) and writes
// the sums in the profile format: the Polars row of `make bench`.
// Usage: node sum_records_polars.mjs STEP OUTPUT INPUT...
import pl from "nodejs-polars";

const step = Number(process.argv[2]);
const output = process.argv[3];
const inputs = process.argv.slice(4);

// One lazy scan per input (no header, one column of right-aligned numbers), side by side.
const columns = inputs.map((_, i) => `v${i}`);
const scans = inputs.map((path, i) =>
  pl.scanCSV(path, { hasHeader: false, schema: { [columns[i]]: pl.Float64 } }),
);

// The sum rounded half away from zero: whole numbers of width 6 at steps 1 and 6, one decimal
// and width 7 at step 60.
const sum = pl.sumHorizontal(columns.map((name) => pl.col(name)));
const record =
  step === 60
    ? sum.round(1, "halfawayfromzero").cast(pl.Utf8).str.padStart(7, " ")
    : sum.round(0, "halfawayfromzero").cast(pl.Int64).cast(pl.Utf8).str.padStart(6, " ");

pl.concat(scans, { how: "horizontal" })
  .select(record.alias("record"))
  .sinkCSV(output, { includeHeader: false, lineTerminator: "\r\n", quoteStyle: "never" })
  .collectSync();
