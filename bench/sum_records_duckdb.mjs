// Adds profiles record by record with DuckDB (@duckdb/node-api) and writes the sums in the
// profile format: the DuckDB row of `make bench`.
// Usage: node sum_records_duckdb.mjs STEP OUTPUT INPUT...
import { DuckDBInstance } from "@duckdb/node-api";

const step = Number(process.argv[2]);
const output = process.argv[3];
const inputs = process.argv.slice(4);

const quoted = (text) => `'${text.replaceAll("'", "''")}'`;

// One read_csv per input (no header, one column of right-aligned numbers), lined up record by
// record with POSITIONAL JOIN.
const tables = inputs
  .map((path, i) => `read_csv(${quoted(path)}, header = false, columns = {'v': 'DOUBLE'}) t${i}`)
  .join(" POSITIONAL JOIN ");
const sum = inputs.map((_, i) => `t${i}.v`).join(" + ");

// round() on a DOUBLE rounds half away from zero: whole numbers of width 6 at steps 1 and 6,
// one decimal and width 7 at step 60.
const record =
  step === 60 ? `printf('%7.1f', round(${sum}, 1))` : `printf('%6d', round(${sum})::BIGINT)`;

const instance = await DuckDBInstance.create(":memory:");
const connection = await instance.connect();
await connection.run(
  `COPY (SELECT ${record} AS record FROM ${tables}) TO ${quoted(output)} ` +
    `(FORMAT csv, HEADER false, QUOTE '', NEW_LINE '\r\n')`,
);
