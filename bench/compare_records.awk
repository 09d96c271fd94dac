# Reads lines "input values|our record|their record" and counts records whose texts differ
# although the sum of the inputs is not within 1e-9 of a rounding tie.
# Needs -F'|' -v step=1|6|60; prints "<differences> <differences at ties>".
{
  gsub(/\r/, "")
  if (($2 "") == ($3 "")) next
  count = split($1, values, " ")
  sum = 0
  for (i = 1; i <= count; i++) sum += values[i]
  scaled = (sum < 0 ? -sum : sum) * (step == 60 ? 10 : 1)
  fraction = scaled - int(scaled)
  if (fraction - 0.5 < 1e-9 && 0.5 - fraction < 1e-9) { ties++; next }
  if (++bad <= 3) printf "    record %d: ours '%s', theirs '%s'\n", NR, $2, $3 > "/dev/stderr"
}
END { print bad + 0, ties + 0 }
