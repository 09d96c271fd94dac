# Adds the fields of each pasted line and writes the sum as a profile record: the mawk row of
# `make bench`. Needs -v step=1|6|60; rounds half away from zero as the program does.
function halfAway(x, scale) {
  return x < 0 ? -int(-x * scale + 0.5) / scale : int(x * scale + 0.5) / scale
}
{
  sum = 0
  for (i = 1; i <= NF; i++) sum += $i
  if (step == 60) printf "%7.1f\r\n", halfAway(sum, 10)
  else printf "%6d\r\n", halfAway(sum, 1)
}
