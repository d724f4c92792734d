## The counts the recovery table of subplex_recovery_test.cpp compares "Субплекс" against:
## Octave's fminsearch on the same cases, objectives (the sum of absolute differences at the
## same 101 points, the same Euler steps for the transient) and starts. A count is the
## evaluation after which fminsearch's best point stays within 1e-6 of the known
## coefficients; TolX = TolFun = 1e-10 keep its own stop later than that.
## Run: octave-cli tests/analysis/reference/fminsearch_recovery.m
1;

function f = logged(fun, x)
  global LOG
  f = fun(x);
  LOG(end + 1, :) = [f, x(:)'];
end

function report(name, fun, x0, known)
  global LOG
  LOG = zeros(0, 1 + numel(x0));
  opts = optimset("TolX", 1e-10, "TolFun", 1e-10, "MaxFunEvals", 5000, "MaxIter", 5000);
  fminsearch(@(x) logged(fun, x), x0, opts);
  best = inf;
  reach = 0;
  for k = 1:rows(LOG)
    if LOG(k, 1) < best
      best = LOG(k, 1);
      near = all(abs(LOG(k, 2:end) - known) <= 1e-6 * abs(known));
      if near && reach == 0
        reach = k;
      elseif !near
        reach = 0;
      end
    end
  end
  printf("%-26s %4d\n", name, reach);
end

## The step response of K / (p + a), 100 Euler steps of 0.1 on z' = -a z + u, y = K z.
function y = euler_lag(K, a)
  h = 0.1; z = 0; y = zeros(1, 101);
  for k = 1:100
    z = z + h * (1 - a * z);
    y(k + 1) = K * z;
  end
end

## The same for K / (Q2 p^2 + Q1 p + 1): the newest derivative, then each state from the
## one below it as it stood.
function y = euler_second(K, Q1, Q2)
  h = 0.1; y2 = 0; y3 = 0; y = zeros(1, 101);
  for k = 1:100
    y1 = (1 - Q1 * y2 - y3) / Q2;
    y3 = y3 + h * y2;
    y2 = y2 + h * y1;
    y(k + 1) = K * y3;
  end
end

w = [0, cumsum(repmat(0.1, 1, 100))];
re1 = @(x) x(1) * x(2) ./ (w .^ 2 + x(2) ^ 2);
amp = @(x) x(1) ./ sqrt(w .^ 2 + x(2) ^ 2);
re2 = @(x) x(1) * (1 - x(3) * w .^ 2) ./ ((1 - x(3) * w .^ 2) .^ 2 + (x(2) * w) .^ 2);
report("K, frequency", @(x) sum(abs(re1([x 3]) - re1([2 3]))), 1.2, 2);
report("K, transient", @(x) sum(abs(euler_lag(x, 3) - euler_lag(2, 3))), 4.4, 2);
report("K and a, amplitude", @(x) sum(abs(amp(x) - amp([2 3]))), [1 1], [2 3]);
report("K and a, frequency", @(x) sum(abs(re1(x) - re1([2 3]))), [3.2 2.1], [2 3]);
report("K and a, transient", @(x) sum(abs(euler_lag(x(1), x(2)) - euler_lag(2, 3))),
       [3.2 2.1], [2 3]);
report("K, Q1 and Q2, frequency", @(x) sum(abs(re2(x) - re2([2 0.8 0.5]))),
       [1 1.28 0.35], [2 0.8 0.5]);
report("K, Q1 and Q2, transient",
       @(x) sum(abs(euler_second(x(1), x(2), x(3)) - euler_second(2, 0.8, 0.5))),
       [1.4 1.76 0.8], [2 0.8 0.5]);
